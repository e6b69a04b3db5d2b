/*
 * Lays out styled runs of text with SDL_ttf and renders them into one straight-alpha RGBA picture.
 * Layout cuts the runs into tokens, measures them, wraps them into lines, renders each word to its
 * own surface and composes these into a picture that the caller must free. Opened faces are cached
 * by style and pixel size and stay owned by the cache. EndFrame closes idle ones, so a font
 * pointer is good only until then.
 */
#include "engine/render/RendererText.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

constexpr uint64_t kFaceFrames = 600;
// Not a hard cap: going over it makes EndFrame close faces sooner, but those used in the frame
// just ended stay open.
constexpr size_t kMaxFaces = 48;

// `run` indexes the runs given to Layout, where the font and colour are found.
struct Token {
  enum class Kind { Word, Space, Break } kind;
  size_t run;
  std::string text;
  int width = 0;
};

// Both ascent and descent are positive distances from the baseline. Merging takes the largest of
// each, so words of different sizes fit on one baseline.
struct Metrics {
  int ascent = 0, descent = 0, skip = 0;
  void Merge(const Metrics& m) {
    ascent = std::max(ascent, m.ascent);
    descent = std::max(descent, m.descent);
    skip = std::max(skip, m.skip);
  }
};

// Items point into the token vector, which must not change or go away while lines are in use.
struct Line {
  std::vector<std::pair<const Token*, int>> items;  // token and its x
  int width = 0;                                    // up to the end of the last word; trailing spaces do not count
  bool hasWord = false;
  Metrics metrics;
};

// "ab c\n" becomes Word "ab", Space, Word "c", Break. Runs are cut separately, so a word whose
// style changes midway yields two tokens.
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
      // Dropped, so "\r\n" counts as one break.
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

// Lays `src` (straight alpha) over `dst` at (x, y), both RGBA32. SDL's own blending
// darkens the edges of glyphs laid on a transparent picture.
void Over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* s = static_cast<const uint8_t*>(src->pixels) + static_cast<ptrdiff_t>(sy) * src->pitch;
    auto* d = static_cast<uint8_t*>(dst->pixels) + static_cast<ptrdiff_t>(dy) * dst->pitch;
    for (int sx = 0; sx < src->w; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= dst->w) continue;
      const uint8_t* sp = s + sx * 4;
      uint8_t* dp = d + dx * 4;
      const int sa = sp[3];
      if (sa == 0) continue;
      // What is left of the destination's alpha under the source. On an empty pixel da is 0 and
      // the source colour is kept exactly; with sa 128 over an opaque pixel, da is 127 and oa 255.
      // Skipping sa 0 above also keeps the division by oa valid.
      const int da = dp[3] * (255 - sa) / 255;
      const int oa = sa + da;
      for (int c = 0; c < 3; ++c) dp[c] = static_cast<uint8_t>((sp[c] * sa + dp[c] * da) / oa);
      dp[3] = static_cast<uint8_t>(oa);
    }
  }
}

// Takes ownership of `s` and frees it even if the conversion fails; the caller owns the result.
SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
}

}  // namespace

RendererText::RendererText(FontFinder::Files fonts) : files_(std::move(fonts)) {
  // SDL_ttf counts its initialisations, so each success here is matched by one TTF_Quit in the
  // destructor.
  ttfReady_ = TTF_Init() == 0;
  // Opening a regular face at 16 pixels is the test that the font works at all.
  usable_ = ttfReady_ && files_.found() && FaceFor(false, false, 16) != nullptr;
}

RendererText::~RendererText() {
  // Faces have to be closed while SDL_ttf is still running. Entries for files that did not open
  // hold null.
  for (auto& [key, face] : faces_)
    if (face.font) TTF_CloseFont(face.font);
  faces_.clear();
  if (ttfReady_) TTF_Quit();
}

TTF_Font* RendererText::FaceFor(bool bold, bool italic, int pixels) {
  // Clamped before the key is built, so all oversized requests share one face.
  pixels = std::clamp(pixels, 1, kMaxPixelSize);
  const auto key = std::make_tuple(bold, italic, pixels);
  if (auto it = faces_.find(key); it != faces_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  // The family's own styled face where there is one; the regular face made bold or slanted otherwise.
  std::filesystem::path file = files_.regular;
  // Holds the traits SDL_ttf must imitate; a file that has a trait clears its bit. With a bold
  // file but no bold italic one, bold italic opens the bold file and only the slant is imitated.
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
  // The regular face has neither trait, so both go back into the style when it stands in for a
  // styled file.
  if (!font && file != files_.regular && !files_.regular.empty()) {
    font = TTF_OpenFont(files_.regular.string().c_str(), pixels);
    style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
  }
  if (font) TTF_SetFontStyle(font, style);
  // A failed open is remembered as null too, so the file is not tried again for every label.
  faces_[key] = {font, frame_};
  return font;
}

RendererText::Label RendererText::Layout(const std::vector<TextRun>& runs, TextAnchor alignment, Vector2 box,
                                         float scale) {
  Label out;
  if (!usable_ || runs.empty() || !std::isfinite(scale) || scale <= 0) return out;
  std::vector<TTF_Font*> fonts(runs.size(), nullptr);
  std::vector<Metrics> metrics(runs.size());
  for (size_t r = 0; r < runs.size(); ++r) {
    const float px = static_cast<float>(runs[r].size) * scale;
    // Also refuses NaN. A run without a font keeps a null entry, and its tokens, breaks included,
    // are skipped when lines are built.
    if (!(px >= 1)) continue;  // too small to read (or no size at all)
    // The cap keeps the rounded value inside an int before FaceFor clamps it further.
    fonts[r] = FaceFor(runs[r].bold, runs[r].italic, static_cast<int>(std::lround(std::min(px, 1e6f))));
    if (!fonts[r]) continue;
    // SDL_ttf gives the descent as a negative number, hence the sign change.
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
      // Spaces after a written break are kept as indentation.
      wrapped = false;
      continue;
    }
    int x = cur.items.empty() ? 0 : cur.items.back().second + cur.items.back().first->width;
    if (t.kind == Token::Kind::Space) {
      if (cur.items.empty() && wrapped) continue;  // the space a line was broken at
      cur.items.push_back({&t, x});
      continue;
    }
    // The spare half pixel absorbs rounding: in a box 100 wide, a word ending at 100 fits and one
    // ending at 101 wraps. Without a word on the line yet there is no wrap, so an overlong word
    // cannot leave an empty line before it. A box with no width never wraps.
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
  // After a final break this is an empty line with no metrics, which takes the fallback below, so
  // "a\n" is two lines high.
  lines.push_back(std::move(cur));
  if (std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.hasWord; })) return out;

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
    SDL_Surface* picture;
    int x, y;  // from the block's top-left, y down
  };
  std::vector<Glyphs> pieces;
  const float alignX = AlignmentOnAxis(alignment, 0), alignY = AlignmentOnAxis(alignment, 1);
  int top = 0;
  for (const Line& l : lines) {
    // Negative when a centred line is wider than the box: at 0.5, a line of 130 in a box of 100
    // starts at -15 and overhangs both sides.
    const int lineX = static_cast<int>(std::lround(alignX * (box.x - static_cast<float>(l.width))));
    const int baseline = top + l.metrics.ascent;
    for (const auto& [tok, x] : l.items) {
      if (tok->kind != Token::Kind::Word || tok->text.empty()) continue;
      TTF_Font* font = fonts[tok->run];
      const Color c = runs[tok->run].color;
      SDL_Surface* picture =
          ToRgba(TTF_RenderUTF8_Blended(font, tok->text.c_str(), SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), 255}));
      if (!picture) continue;
      // Only alpha is scaled, because the colour is not premultiplied: coverage 200 at alpha 0.5
      // becomes 200 * 128 / 255 = 100.
      if (c.a < 1) {
        // The run's own alpha fades its coverage.
        const int a = Byte(c.a);
        for (int py = 0; py < picture->h; ++py) {
          auto* row = static_cast<uint8_t*>(picture->pixels) + static_cast<ptrdiff_t>(py) * picture->pitch;
          for (int px = 0; px < picture->w; ++px) row[px * 4 + 3] = static_cast<uint8_t>(row[px * 4 + 3] * a / 255);
        }
      }
      // Subtracting the word's own ascent puts it on the shared baseline: with a line ascent of
      // 30, a word with ascent 20 starts 10 pixels lower.
      pieces.push_back({picture, lineX + x, baseline - TTF_FontAscent(font)});
    }
    top += l.metrics.skip;
  }
  if (pieces.empty()) return out;

  // Vertically the bounds start as the whole block, so blank lines keep their height; horizontally
  // they fit the glyph surfaces. Both grow for glyphs that stick out.
  int minX = pieces[0].x, maxX = minX, minY = 0, maxY = blockHeight;
  for (const Glyphs& g : pieces) {
    minX = std::min(minX, g.x);
    maxX = std::max(maxX, g.x + g.picture->w);
    minY = std::min(minY, g.y);
    maxY = std::max(maxY, g.y + g.picture->h);
  }
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, maxX - minX, maxY - minY, 32, SDL_PIXELFORMAT_RGBA32);
  if (pic) {
    SDL_FillRect(pic, nullptr, 0);
    for (const Glyphs& g : pieces) Over(pic, g.picture, g.x - minX, g.y - minY);
  }
  // Freed whether or not the picture could be made.
  for (const Glyphs& g : pieces) SDL_FreeSurface(g.picture);
  if (!pic) return out;
  const int blockTop = static_cast<int>(std::lround(alignY * (box.y - static_cast<float>(blockHeight))));
  out.picture = pic;
  // Turns a distance down from the box's top into one up from its bottom. A block 40 high centred
  // in a box of 100 has blockTop 30 and maxY 40, so the offset is 30.
  out.offset = {static_cast<float>(minX), box.y - static_cast<float>(blockTop + maxY)};
  return out;
}

void RendererText::EndFrame() {
  ++frame_;
  // Decided once before the sweep, so a crowded cache loses every idle face rather than stopping
  // at the limit.
  const bool crowded = faces_.size() > kMaxFaces;
  for (auto it = faces_.begin(); it != faces_.end();) {
    // The counter has just advanced, so a face used in the frame that ended has idle 1 and
    // survives crowding, while 2 or more does not.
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
