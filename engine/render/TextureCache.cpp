#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kStepsPerOctave = 8;       // vector rasters differ by about 9% in size
constexpr uint64_t kRasterFrames = 120;  // a raster not drawn this long is freed

bool EveryPixelOpaque(const Picture& p) {
  const uint8_t* px = p.rgba.data();
  const size_t n = p.rgba.size();
  for (size_t i = 3; i < n; i += 4)
    if (px[i] != 255) return false;
  return n > 0;
}

void Destroy(Texture& t) {
  if (t.handle) SDL_DestroyTexture(t.handle);
  t = {};
}
}  // namespace

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Bind(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  // The old renderer must still exist at this point: SDL frees a renderer's textures along with
  // it, and Clear would then destroy dead handles.
  Clear();
  renderer_ = renderer;
}

void TextureCache::Clear() {
  for (auto& [id, e] : entries_)
    for (Level& l : e.levels) Destroy(l.texture);
  entries_.clear();
}

bool TextureCache::Prepare(const Sprite& sprite, Entry& e, Picture& native, std::string& error) {
  e.svg = sprite.format() == Sprite::Format::Svg;
  // An SVG is decoded once here too, to know it decodes at all and its shape.
  if (!Picture::DecodeSprite(sprite, native, e.svg ? &e.svgBytes : nullptr, error)) {
    error = (sprite.file().empty() ? sprite.path() : sprite.file().string()) + ": " + error;
    return false;
  }
  e.nativeWidth = native.width;
  e.nativeHeight = native.height;
  if (!e.svg) e.halvings.push_back(std::move(native));
  return true;
}

TextureCache::Entry* TextureCache::Find(const Sprite& sprite, std::string& error, Picture* native) {
  auto [it, fresh] = entries_.try_emplace(sprite.GetInstanceID());
  Entry& e = it->second;
  Picture decoded;
  if (fresh && !Prepare(sprite, e, decoded, error)) {
    e.failed = true;
    e.halvings.clear();
    e.svgBytes.clear();
  }
  if (e.failed) return nullptr;
  if (fresh && native) *native = std::move(decoded);
  return &e;
}

const Texture* TextureCache::Upload(const Picture& picture, Entry& e, int key) {
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, picture.rgba.data(), picture.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  e.levels.push_back({key, {t, picture.width, picture.height, Texture::NewId(), EveryPixelOpaque(picture)}, frame_});
  return &e.levels.back().texture;
}

const Texture* TextureCache::Get(const Sprite& sprite, Vector2 shown, std::string& error) {
  error.clear();
  if (!renderer_) return nullptr;
  Entry* found = Find(sprite, error);
  if (!found) return nullptr;
  Entry& e = *found;

  float scale = std::max(shown.x / static_cast<float>(e.nativeWidth), shown.y / static_cast<float>(e.nativeHeight));
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  int key = 0;
  if (e.svg) {
    // The shown width, rounded up to a step, never below a pixel nor above what we hold.
    const double steps = std::ceil(std::log2(static_cast<double>(scale)) * kStepsPerOctave - 1e-3);
    double width = static_cast<double>(e.nativeWidth) * std::exp2(steps / kStepsPerOctave);
    const double longest = std::max(e.nativeWidth, e.nativeHeight) * (width / e.nativeWidth);
    if (longest > kMaxSide) width *= kMaxSide / longest;
    key = std::max(1, static_cast<int>(std::lround(width)));
  } else {
    // Halve while the next halving would still cover the wanted size.
    float levelScale = 1;
    const Picture* last = &e.halvings[0];
    while (levelScale * 0.5f >= scale && (last->width > 1 || last->height > 1)) {
      levelScale *= 0.5f;
      ++key;
      if (static_cast<size_t>(key) >= e.halvings.size()) e.halvings.push_back(e.halvings.back().Halved());
      last = &e.halvings[static_cast<size_t>(key)];
    }
  }
  for (Level& l : e.levels)
    if (l.key == key) {
      l.lastUsed = frame_;
      return l.texture.handle ? &l.texture : nullptr;
    }
  if (!e.svg) return Upload(e.halvings[static_cast<size_t>(key)], e, key);
  Picture raster;
  std::string ignored;
  // The file decoded once already; if this size fails, the nearest raster there is still draws.
  if (!Picture::Decode(e.svgBytes, Sprite::Format::Svg, key, sprite.path(), raster, ignored)) {
    if (e.levels.empty()) return nullptr;
    return &e.levels.back().texture;
  }
  ++rasters_;
  return Upload(raster, e, key);
}

bool TextureCache::Preload(const Sprite& sprite, std::string& error) {
  error.clear();
  if (!renderer_) return false;
  Picture native;
  Entry* e = Find(sprite, error, &native);
  if (!e) return false;
  if (!e->levels.empty()) return true;  // drawn or preloaded already
  if (!e->svg) return Upload(e->halvings[0], *e, 0) != nullptr;
  // The raster Get makes at the stated width is this one; one of a picture too large to
  // be decoded at its stated size is made when it is drawn.
  if (native.empty() || native.width != e->nativeWidth || native.width != sprite.width()) return true;
  ++rasters_;
  return Upload(native, *e, native.width) != nullptr;
}

bool TextureCache::Uploaded(const Sprite& sprite) const {
  const auto it = entries_.find(sprite.GetInstanceID());
  if (it == entries_.end()) return false;
  for (const Level& l : it->second.levels)
    if (l.texture.handle) return true;
  return false;
}

void TextureCache::EndFrame() {
  ++frame_;
  for (auto& [id, e] : entries_) {
    if (!e.svg) continue;
    for (size_t i = 0; i < e.levels.size();)
      if (e.levels[i].lastUsed + kRasterFrames < frame_) {
        Destroy(e.levels[i].texture);
        e.levels.erase(e.levels.begin() + static_cast<ptrdiff_t>(i));
      } else {
        ++i;
      }
  }
}

}  // namespace engine
