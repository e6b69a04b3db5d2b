/*
 * Turns picture bytes into tightly packed RGBA rows, and such rows back into PNG files. Load,
 * Decode and DecodeSprite all go through DecodeBytes, which decodes with SDL_image, checks the
 * size, converts the format and copies the rows out; they differ in where the bytes come from and
 * whether the error names the file. A failed decode leaves the caller's picture as it was, since
 * it is assigned only after the last step that can fail.
 */
#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/core/FileBytes.h"

namespace engine {

Picture::Picture(int w, int h)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      rgba(static_cast<size_t>(std::max(0, w)) * static_cast<size_t>(std::max(0, h)) * 4, 0) {}

void Picture::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    rgba[i] = r;
    rgba[i + 1] = g;
    rgba[i + 2] = b;
    rgba[i + 3] = a;
  }
}

Picture Picture::Halved() const {
  // Rounds up so that an odd edge keeps its pixels: 5 wide becomes 3, the last column averaging a
  // single source column. An empty picture gives one transparent pixel.
  Picture out(std::max(1, (width + 1) / 2), std::max(1, (height + 1) / 2));
  if (empty()) return out;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};  // colours weighted by alpha
      uint32_t n = 0;
      for (int sy = 2 * y; sy <= std::min(2 * y + 1, height - 1); ++sy)
        for (int sx = 2 * x; sx <= std::min(2 * x + 1, width - 1); ++sx) {
          const uint8_t* p = At(sx, sy);
          // Weighting keeps the hidden colour of transparent pixels out of the mean: one opaque
          // red pixel among three transparent black ones gives red (65025 + 127) / 255 = 255 and
          // alpha (255 + 2) / 4 = 64.
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * uint32_t{p[3]};
          sum[3] += p[3];
          ++n;
        }
      uint8_t* d = out.At(x, y);
      // With no alpha at all there is nothing to divide by, and the pixel stays transparent black.
      if (sum[3] > 0)
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
      d[3] = static_cast<uint8_t>((sum[3] + n / 2) / n);
    }
  return out;
}

bool Picture::Load(const std::filesystem::path& file, Sprite::Format format, int svgWidth, Picture& out,
                   std::string& error) {
  std::string bytes;
  if (const FileRead read = ReadFileBytes(file, bytes); read != FileRead::Ok) {
    error = "picture file " + file.string() + " " + FileReadText(read);
    return false;
  }
  return Decode(bytes, format, svgWidth, file.string(), out, error);
}

namespace {

// SDL2_image's SVG rasteriser behind two frames of ours, so that a leak inside it can be
// named (tests/sanitizers/lsan.supp): SDL2_image keeps no frame pointers, and a report's
// stack then skips the function calling into it and shows that function's caller.
// Neither call is a tail call, or its frame would go too. Both close `rw`.
[[gnu::noinline]] SDL_Surface* LoadSizedSvg(SDL_RWops* rw, int width) {
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, 0);
  SDL_RWclose(rw);
  return s;
}
[[gnu::noinline]] SDL_Surface* RasteriseSvgWithSdlImage(SDL_RWops* rw, int width, std::string& error) {
  SDL_Surface* s = LoadSizedSvg(rw, std::max(0, width));
  if (!s) error = std::string("cannot decode the picture: ") + IMG_GetError();
  return s;
}

// The messages say what is wrong, not with which file: callers name it.
bool DecodeBytes(const std::string& bytes, Sprite::Format format, int svgWidth, Picture& out, std::string& error) {
  // The stream reads straight from bytes without a copy, so bytes must outlive it. SDL refuses a
  // length of zero, which makes empty input end here as an error.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = std::string("cannot read the picture: ") + SDL_GetError();
    return false;
  }
  SDL_Surface* s = nullptr;
  if (format == Sprite::Format::Svg) {
    s = RasteriseSvgWithSdlImage(rw, svgWidth, error);
    if (!s) return false;
  } else {
    // IMG_isPNG puts the stream back where it was, so the load below starts at the signature
    // again.
    if (!IMG_isPNG(rw)) {
      SDL_RWclose(rw);
      error = "not a PNG picture";
      return false;
    }
    s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
      error = std::string("cannot decode the picture: ") + IMG_GetError();
      return false;
    }
  }
  if (s->w <= 0 || s->h <= 0 || s->w > Picture::kMaxSide || s->h > Picture::kMaxSide) {
    error = "picture size " + std::to_string(s->w) + "x" + std::to_string(s->h) + " is outside 1.." +
            std::to_string(Picture::kMaxSide);
    SDL_FreeSurface(s);
    return false;
  }
  // RGBA32 means the byte order R, G, B, A on any machine, which is the layout of rgba.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!converted) {
    error = std::string("cannot convert the picture to RGBA: ") + SDL_GetError();
    return false;
  }
  out = Picture(converted->w, converted->h);
  SDL_LockSurface(converted);
  // Surface rows may be padded, so each is found by pitch and only width * 4 bytes are taken.
  for (int y = 0; y < out.height; ++y) {
    const auto* row = static_cast<const uint8_t*>(converted->pixels) + static_cast<ptrdiff_t>(y) * converted->pitch;
    std::copy(row, row + static_cast<size_t>(out.width) * 4, out.At(0, y));
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

}  // namespace

bool Picture::Decode(const std::string& bytes, Sprite::Format format, int svgWidth, const std::string& what,
                     Picture& out, std::string& error) {
  if (DecodeBytes(bytes, format, svgWidth, out, error)) return true;
  error = what + ": " + error;
  return false;
}

bool Picture::DecodeSprite(const Sprite& sprite, Picture& out, std::string* svgBytes, std::string& error) {
  const int longest = std::max(sprite.width(), sprite.height());
  const bool svg = sprite.format() == Sprite::Format::Svg;
  if (!svg && longest > kMaxSide) {
    // A bitmap that large is refused before it is decoded.
    error = "picture size " + std::to_string(sprite.width()) + "x" + std::to_string(sprite.height()) +
            " is larger than " + std::to_string(kMaxSide) + " on a side";
    return false;
  }
  std::string bytes = sprite.TakeFileBytes();
  if (const FileRead read = bytes.empty() ? ReadFileBytes(sprite.file(), bytes) : FileRead::Ok; read != FileRead::Ok) {
    error = "the picture file " + FileReadText(read);
    return false;
  }
  int svgWidth = 0;
  // Scales the width so that the longer side becomes 4096: 1000 x 8000 gives 1000 * 4096 / 8000 =
  // 512 wide, and the height follows. At least 1, because 0 would ask for the stated size.
  if (svg && longest > kMaxSide)
    svgWidth = std::max(1, static_cast<int>(static_cast<double>(sprite.width()) * kMaxSide / longest));
  if (!DecodeBytes(bytes, sprite.format(), svgWidth, out, error)) return false;
  // Moved only after decoding, which still needs the bytes; on failure the caller's string is
  // untouched.
  if (svg && svgBytes) *svgBytes = std::move(bytes);
  return true;
}

bool Picture::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (empty()) {
    error = "nothing to save: the picture is empty";
    return false;
  }
  // The surface borrows rgba instead of copying it; saving only reads it, and freeing the surface
  // leaves the pixels alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("cannot make a picture surface: ") + SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = file.string() + ": cannot write PNG: " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
