#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr int kMaxSvgPower = 2;  // up to four times the stated size

bool SurfaceToCanvas(SDL_Surface* surface, SoftwareCanvas& out, std::string& error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
    return false;
  }
  const int w = rgba->w, h = rgba->h;
  std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
    std::copy(row, row + static_cast<size_t>(w) * 4, bytes.begin() + static_cast<ptrdiff_t>(y) * w * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  out.Assign(w, h, std::move(bytes));
  return true;
}

}  // namespace

bool TextureCache::Decode(const std::filesystem::path& file, Sprite::Format format, int svgWidth, SoftwareCanvas& out,
                          std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open picture file " + file.string();
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = std::string("cannot read picture file ") + file.string() + ": " + SDL_GetError();
    return false;
  }
  SDL_Surface* s = nullptr;
  if (format == Sprite::Format::Svg) {
    s = IMG_LoadSizedSVG_RW(rw, std::max(0, svgWidth), 0);
  } else {
    if (!IMG_isPNG(rw)) {
      SDL_RWclose(rw);
      error = file.string() + ": not a PNG picture";
      return false;
    }
    s = IMG_LoadPNG_RW(rw);
  }
  SDL_RWclose(rw);
  if (!s) {
    error = file.string() + ": cannot decode the picture: " + IMG_GetError();
    return false;
  }
  if (s->w <= 0 || s->h <= 0 || s->w > kMaxSide || s->h > kMaxSide) {
    error = file.string() + ": picture size " + std::to_string(s->w) + "x" + std::to_string(s->h) + " is outside 1.." +
            std::to_string(kMaxSide);
    SDL_FreeSurface(s);
    return false;
  }
  if (!SurfaceToCanvas(s, out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

const SoftwareCanvas* TextureCache::Get(const std::filesystem::path& file, const Sprite& sprite, float wantWidth,
                                        float wantHeight, std::string& error) {
  error.clear();
  const Sprite::Format format = sprite.format();
  Entry& e = entries_[file.string()];
  if (e.failed) return nullptr;
  if (e.nativeWidth == 0) {
    const int longest = std::max(sprite.width(), sprite.height());
    int svgWidth = 0;
    if (longest > kMaxSide) {
      // Vector art stated larger than we hold is drawn from a smaller rasterization;
      // a bitmap that large is refused before it is decoded.
      if (format != Sprite::Format::Svg) {
        error = file.string() + ": picture size " + std::to_string(sprite.width()) + "x" +
                std::to_string(sprite.height()) + " is larger than " + std::to_string(kMaxSide) + " on a side";
        e.failed = true;
        return nullptr;
      }
      svgWidth = std::max(1, static_cast<int>(static_cast<double>(sprite.width()) * kMaxSide / longest));
    }
    auto native = std::make_unique<SoftwareCanvas>();
    if (!Decode(file, format, svgWidth, *native, error)) {
      e.failed = true;
      return nullptr;
    }
    e.nativeWidth = native->width();
    e.nativeHeight = native->height();
    *native = native->Premultiplied();  // kept only to be drawn from
    if (format == Sprite::Format::Svg)
      e.svgLevels[0] = std::move(native);
    else
      e.halvings.push_back(std::move(native));
  }
  float scale =
      std::max(wantWidth / static_cast<float>(e.nativeWidth), wantHeight / static_cast<float>(e.nativeHeight));
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  return format == Sprite::Format::Svg ? SvgLevel(e, file, scale) : PngLevel(e, scale);
}

const SoftwareCanvas* TextureCache::PngLevel(Entry& e, float scale) {
  // Halve while the next halving would still cover the wanted size.
  size_t level = 0;
  float levelScale = 1;
  while (levelScale * 0.5f >= scale) {
    if (level + 1 >= e.halvings.size()) {
      const SoftwareCanvas& last = *e.halvings.back();
      if (last.width() <= 1 && last.height() <= 1) break;
      e.halvings.push_back(std::make_unique<SoftwareCanvas>(last.Halved()));
    }
    ++level;
    levelScale *= 0.5f;
  }
  return e.halvings[level].get();
}

const SoftwareCanvas* TextureCache::SvgLevel(Entry& e, const std::filesystem::path& file, float scale) {
  int power = static_cast<int>(std::ceil(std::log2(scale) - 1e-4f));
  power = std::min(power, kMaxSvgPower);
  const int longest = std::max(e.nativeWidth, e.nativeHeight);
  while (power > 0 && std::ldexp(static_cast<double>(longest), power) > kMaxSide) --power;
  // Small draws never rasterize below one pixel.
  while (power < 0 && std::ldexp(static_cast<double>(longest), power) < 1) ++power;
  auto it = e.svgLevels.find(power);
  if (it != e.svgLevels.end()) return it->second.get();
  auto canvas = std::make_unique<SoftwareCanvas>();
  std::string ignored;
  const int width = std::max(1, static_cast<int>(std::lround(std::ldexp(static_cast<double>(e.nativeWidth), power))));
  // The file decoded once already; if it fails now, the stated size still draws.
  if (!Decode(file, Sprite::Format::Svg, width, *canvas, ignored)) return e.svgLevels[0].get();
  *canvas = canvas->Premultiplied();
  return (e.svgLevels[power] = std::move(canvas)).get();
}

}  // namespace engine
