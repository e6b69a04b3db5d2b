#include "engine/render/RendererText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr uint64_t kLabelFrames = 30;  // a label unseen this long is rasterized again when it returns
constexpr uint64_t kFaceFrames = 600;
constexpr size_t kMaxFaces = 48;

struct Token {
  enum class Kind { Word, Space, Break } kind;
  size_t run;
  std::string text;
  int width = 0;
};

struct Metrics {
  int ascent = 0, descent = 0, skip = 0;
  void Merge(const Metrics& m) {
    ascent = std::max(ascent, m.ascent);
    descent = std::max(descent, m.descent);
    skip = std::max(skip, m.skip);
  }
};

struct Line {
  std::vector<std::pair<const Token*, int>> items;  // token and its x
  int width = 0;                                    // up to the end of the last word; trailing spaces do not count
  bool hasWord = false;
  Metrics metrics;
};

std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
  std::vector<Token> out;
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        out.push_back({Token::Kind::Break, r, {}, 0});
        ++i;
        continue;
      }
      if (t[i] == '\r') {
        ++i;
        continue;
      }
      const bool space = t[i] == ' ' || t[i] == '\t';
      size_t j = i;
      while (j < t.size() && t[j] != '\n' && t[j] != '\r' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
      std::string piece = t.substr(i, j - i);
      if (space) std::replace(piece.begin(), piece.end(), '\t', ' ');
      out.push_back({space ? Token::Kind::Space : Token::Kind::Word, r, std::move(piece), 0});
      i = j;
    }
  }
  return out;
}

void AppendKey(std::string& key, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f|", static_cast<double>(v));
  key += buf;
}

std::string LabelKey(const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box, float scale) {
  std::string key;
  for (const TextRun& r : runs) {
    key += r.text;
    key += '\x1f';
    for (float c : {r.color.r, r.color.g, r.color.b, r.color.a}) AppendKey(key, c);
    key += std::to_string(r.size) + (r.bold ? "b" : "") + (r.italic ? "i" : "") + '\x1e';
  }
  key += std::to_string(static_cast<int>(alignment)) + '|';
  AppendKey(key, box.x);
  AppendKey(key, box.y);
  AppendKey(key, scale);
  return key;
}

// A glyph picture from SDL_ttf as white-with-coverage RGBA.
bool ToCanvas(SDL_Surface* s, SoftwareCanvas& out) {
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(rgba->w) * 4, bytes.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_UnlockSurface(rgba);
  const int w = rgba->w, h = rgba->h;
  SDL_FreeSurface(rgba);
  return out.Assign(w, h, std::move(bytes));
}

}  // namespace

RendererText::RendererText(FontFinder::Files fonts) : files_(std::move(fonts)) {
  ttfReady_ = TTF_Init() == 0;
  usable_ = ttfReady_ && files_.found() && FaceFor(false, false, 16) != nullptr;
}

RendererText::~RendererText() {
  for (auto& [key, face] : faces_)
    if (face.font) TTF_CloseFont(face.font);
  faces_.clear();
  if (ttfReady_) TTF_Quit();
}

TTF_Font* RendererText::FaceFor(bool bold, bool italic, int pixels) {
  pixels = std::clamp(pixels, 1, kMaxPixelSize);
  const auto key = std::make_tuple(bold, italic, pixels);
  if (auto it = faces_.find(key); it != faces_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  // The family's own styled face where there is one; the regular face made bold or slanted otherwise.
  std::filesystem::path file = files_.regular;
  int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  if (bold && italic && !files_.boldItalic.empty()) {
    file = files_.boldItalic;
    style = 0;
  } else if (bold && !files_.bold.empty()) {
    file = files_.bold;
    style &= ~TTF_STYLE_BOLD;
  } else if (italic && !files_.italic.empty()) {
    file = files_.italic;
    style &= ~TTF_STYLE_ITALIC;
  }
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pixels);
  if (!font && file != files_.regular && !files_.regular.empty()) {
    font = TTF_OpenFont(files_.regular.string().c_str(), pixels);
    style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  }
  if (font) TTF_SetFontStyle(font, style);
  faces_[key] = {font, frame_};
  return font;
}

const RendererText::Label* RendererText::Layout(const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box,
                                                float scale) {
  if (!usable_ || runs.empty() || !std::isfinite(scale) || scale <= 0) return nullptr;
  auto [it, fresh] = labels_.try_emplace(LabelKey(runs, alignment, box, scale));
  Cached& c = it->second;
  if (fresh) Rasterize(runs, alignment, box, scale, c);
  c.lastUsed = frame_;
  return c.empty ? nullptr : &c.label;
}

void RendererText::Rasterize(const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box, float scale,
                             Cached& out) {
  out.empty = true;
  std::vector<TTF_Font*> fonts(runs.size(), nullptr);
  std::vector<Metrics> metrics(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const float px = static_cast<float>(runs[r].size) * scale;
    if (!(px >= 1)) continue;  // too small to read (or no size at all)
    fonts[r] = FaceFor(runs[r].bold, runs[r].italic, static_cast<int>(std::lround(std::min(px, 1e6f))));
    if (!fonts[r]) continue;
    metrics[r] = {TTF_FontAscent(fonts[r]), -TTF_FontDescent(fonts[r]), TTF_FontLineSkip(fonts[r])};
  }

  std::vector<Token> tokens = Tokenize(runs);
  for (Token& t : tokens) {
    if (t.kind == Token::Kind::Break || !fonts[t.run]) continue;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(fonts[t.run], t.text.c_str(), &w, &h) == 0) t.width = w;
  }

  // Greedy wrapping at word boundaries; a word wider than the box gets a line of its own.
  const float wrapWidth = box.x > 0 ? box.x + 0.5f : 0;
  std::vector<Line> lines;
  Line cur;
  bool wrapped = false;
  for (const Token& t : tokens) {
    if (!fonts[t.run]) continue;
    cur.metrics.Merge(metrics[t.run]);
    if (t.kind == Token::Kind::Break) {
      lines.push_back(std::move(cur));
      cur = Line{};
      wrapped = false;
      continue;
    }
    int x = cur.items.empty() ? 0 : cur.items.back().second + cur.items.back().first->width;
    if (t.kind == Token::Kind::Space) {
      if (cur.items.empty() && wrapped) continue;  // the space a line was broken at
      cur.items.push_back({&t, x});
      continue;
    }
    if (wrapWidth > 0 && cur.hasWord && static_cast<float>(x + t.width) > wrapWidth) {
      Line next;
      next.metrics = metrics[t.run];
      lines.push_back(std::move(cur));
      cur = std::move(next);
      wrapped = true;
      x = 0;
    }
    cur.items.push_back({&t, x});
    cur.width = x + t.width;
    cur.hasWord = true;
  }
  lines.push_back(std::move(cur));
  if (std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.hasWord; })) return;

  // Lines without any glyph (an empty line between two breaks) take the first run's height.
  Metrics fallback;
  for (const Metrics& m : metrics)
    if (m.skip > 0) {
      fallback = m;
      break;
    }
  int blockHeight = 0;
  for (Line& l : lines) {
    if (l.metrics.skip <= 0) l.metrics = fallback;
    blockHeight += l.metrics.skip;
  }

  struct Glyphs {
    SoftwareCanvas picture;
    int x, y;  // from the block's top-left, y down
    Color color;
  };
  std::vector<Glyphs> pieces;
  const float alignX = AlignmentOnAxis(alignment, 0), alignY = AlignmentOnAxis(alignment, 1);
  int top = 0;
  for (const Line& l : lines) {
    const int lineX = static_cast<int>(std::lround(alignX * (box.x - static_cast<float>(l.width))));
    const int baseline = top + l.metrics.ascent;
    for (const auto& [tok, x] : l.items) {
      if (tok->kind != Token::Kind::Word || tok->text.empty()) continue;
      TTF_Font* font = fonts[tok->run];
      Glyphs g;
      if (!ToCanvas(TTF_RenderUTF8_Blended(font, tok->text.c_str(), SDL_Color{255, 255, 255, 255}), g.picture))
        continue;
      g.x = lineX + x;
      g.y = baseline - TTF_FontAscent(font);
      g.color = runs[tok->run].color;
      pieces.push_back(std::move(g));
    }
    top += l.metrics.skip;
  }
  if (pieces.empty()) return;

  int minX = pieces[0].x, maxX = minX, minY = 0, maxY = blockHeight;
  for (const Glyphs& g : pieces) {
    minX = std::min(minX, g.x);
    maxX = std::max(maxX, g.x + g.picture.width());
    minY = std::min(minY, g.y);
    maxY = std::max(maxY, g.y + g.picture.height());
  }
  SoftwareCanvas& pic = out.label.picture;
  pic.Resize(maxX - minX, maxY - minY);
  for (const Glyphs& g : pieces) {
    const float gx = static_cast<float>(g.x - minX), gy = static_cast<float>(g.y - minY);
    const float gw = static_cast<float>(g.picture.width()), gh = static_cast<float>(g.picture.height());
    pic.DrawQuad({{gx, gy + gh}, {gw, 0}, {0, -gh}}, g.picture, g.color);
  }
  pic = pic.Premultiplied();  // drawn every frame it shows
  const int blockTop = static_cast<int>(std::lround(alignY * (box.y - static_cast<float>(blockHeight))));
  out.label.offset = {static_cast<float>(minX), box.y - static_cast<float>(blockTop + maxY)};
  out.empty = false;
}

void RendererText::EndFrame() {
  ++frame_;
  for (auto it = labels_.begin(); it != labels_.end();)
    it = it->second.lastUsed + kLabelFrames < frame_ ? labels_.erase(it) : std::next(it);
  const bool crowded = faces_.size() > kMaxFaces;
  for (auto it = faces_.begin(); it != faces_.end();) {
    const uint64_t idle = frame_ - std::min(frame_, it->second.lastUsed);
    if (idle > kFaceFrames || (crowded && idle > 1)) {
      if (it->second.font) TTF_CloseFont(it->second.font);
      it = faces_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
