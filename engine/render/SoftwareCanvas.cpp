// Every frame's pixels pass through here. The per-pixel helpers are forced inline and,
// with GCC, the file is optimised even in debug builds: unoptimised pixel loops cannot
// hold a frame rate, and stepping through them is rarely what debugging needs.
#if defined(__GNUC__) && !defined(__clang__) && !defined(__OPTIMIZE__)
#pragma GCC optimize("O2")
#endif

#include "engine/render/SoftwareCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

// Pixels are read and written four channels at a time as R | G << 8 | B << 16 | A << 24.
static_assert(std::endian::native == std::endian::little, "the software canvas packs RGBA little-endian");

namespace {

uint8_t ToByte(float v01) { return static_cast<uint8_t>(std::lround(mathf::Clamp01(v01) * 255.0f)); }

#define RS_PIXEL_INLINE [[gnu::always_inline]] inline

// x / 255, rounded, for x in 0..65535.
RS_PIXEL_INLINE uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source-over of a premultiplied colour (0..255 channels) onto a straight-alpha pixel.
RS_PIXEL_INLINE void Blend(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return;
  const uint32_t keep = 255 - a;
  if (d[3] == 255) {  // the frame itself: always opaque
    d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, r + Div255(d[0] * keep)));
    d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, g + Div255(d[1] * keep)));
    d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, b + Div255(d[2] * keep)));
    return;
  }
  // A picture with transparency of its own (a label being built).
  const uint32_t dw = Div255(d[3] * keep);  // what the destination still shows
  const uint32_t outA = a + dw;
  if (outA == 0) return;
  auto mix = [&](uint32_t s, uint32_t dc) {
    return static_cast<uint8_t>(std::min<uint32_t>(255, (s * 255 + dc * dw + outA / 2) / outA));
  };
  d[0] = mix(r, d[0]);
  d[1] = mix(g, d[1]);
  d[2] = mix(b, d[2]);
  d[3] = static_cast<uint8_t>(std::min<uint32_t>(255, outA));
}

// Angle swept from `start` to `dir`, in radians 0..2pi, clockwise on a y-up plane
// (or counter-clockwise).
float SweptAngle(Vector2 start, Vector2 dir, bool clockwise) {
  const float cross = start.x * dir.y - start.y * dir.x;  // > 0: counter-clockwise
  const float dot = start.x * dir.x + start.y * dir.y;
  float a = std::atan2(clockwise ? -cross : cross, dot);
  if (a < 0) a += 2 * std::numbers::pi_v<float>;
  return a;
}

// The part of [0, 1) x [0, 1) a straight fill keeps; radial fills keep all of it and are
// tested pixel by pixel.
struct Bounds {
  float aLo = 0, aHi = 1, bLo = 0, bHi = 1;
  bool radial = false;
};

Bounds BoundsOf(const SoftwareCanvas::Fill& f) {
  using M = SoftwareCanvas::Fill::Method;
  Bounds b;
  const float amount = mathf::Clamp01(f.amount);
  const bool fromFar = (f.origin & 3) == 1;
  switch (f.method) {
    case M::None:
      break;
    case M::Horizontal:
      (fromFar ? b.aLo : b.aHi) = fromFar ? 1 - amount : amount;
      break;
    case M::Vertical:
      (fromFar ? b.bLo : b.bHi) = fromFar ? 1 - amount : amount;
      break;
    default:
      if (amount <= 0) b.aHi = 0;
      b.radial = amount < 1;
      break;
  }
  return b;
}

// std::clamp without the reference-returning detour; it sits in every pixel's path.
RS_PIXEL_INLINE int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

constexpr int kFracBits = 16;
constexpr float kFracOne = static_cast<float>(1 << kFracBits);

RS_PIXEL_INLINE uint32_t Load(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

RS_PIXEL_INLINE void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Two channels at once: each 8-bit channel in its own 16-bit lane (weight 0..256 on q).
RS_PIXEL_INLINE uint32_t Lerp(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t rb = (((p & 0x00FF00FFu) * (256 - w) + (q & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  const uint32_t ag = (((p >> 8) & 0x00FF00FFu) * (256 - w) + ((q >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

// A tint as 0..256 multipliers, colour channels already multiplied by alpha.
struct Tint {
  uint32_t r, g, b, a;
  bool plain;
};

// Tints a premultiplied sample and puts it over a destination pixel.
RS_PIXEL_INLINE void Put(uint8_t* d, uint32_t c, const Tint& t) {
  if (!t.plain) {
    const uint32_t r = (c & 0xFF) * t.r >> 8, g = ((c >> 8) & 0xFF) * t.g >> 8, b = ((c >> 16) & 0xFF) * t.b >> 8;
    c = r | g << 8 | b << 16 | ((c >> 24) * t.a >> 8) << 24;
  }
  const uint32_t a = c >> 24;
  if (a == 0) return;
  if (d[3] != 255) {
    Blend(d, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, a);
    return;
  }
  uint32_t out = c | 0xFF000000u;  // the frame stays opaque
  if (a != 255) {
    const uint32_t dv = Load(d);
    const uint32_t keep = 256 - a - (a >> 7);  // 255 - a, in 256ths
    const uint32_t rb = (((dv & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
    const uint32_t g = (((dv >> 8) & 0xFFu) * keep) & 0xFF00u;
    out = ((c & 0x00FFFFFFu) + rb + g) | 0xFF000000u;
  }
  Store(d, out);
}

}  // namespace

bool SoftwareCanvas::Fill::Shows(float u, float v) const {
  const int o = origin & 3;
  switch (method) {
    case Method::None:
      return true;
    // Half-open like the quad itself: an empty fill shows nothing, a full one everything.
    case Method::Horizontal:
      return o == 1 ? u >= 1 - amount : u < amount;
    case Method::Vertical:
      return o == 1 ? v >= 1 - amount : v < amount;
    default:
      break;
  }
  if (amount >= 1) return true;
  if (amount <= 0) return false;
  // Each radial fill turns around a centre, from a start direction, through a sweep.
  Vector2 centre, start;
  float sweep = 0;
  constexpr float kPi = std::numbers::pi_v<float>;
  if (method == Method::Radial360) {
    static constexpr Vector2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
    centre = {0.5f, 0.5f};
    start = kStart[o];
    sweep = 2 * kPi;
  } else if (method == Method::Radial180) {
    // Bottom, left, top, right edge; the sweep runs over the half-disc inside the quad.
    static constexpr Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr Vector2 kStart[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    centre = kCentre[o];
    start = kStart[o];
    sweep = kPi;
  } else {
    // Lower-left, upper-left, upper-right, lower-right corner.
    static constexpr Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr Vector2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    centre = kCentre[o];
    start = kStart[o];
    sweep = kPi / 2;
  }
  if (!clockwise) {
    // Counter-clockwise fills start from the far end of the same sweep.
    const float c = std::cos(sweep), s = std::sin(sweep);
    start = {start.x * c + start.y * s, -start.x * s + start.y * c};
  }
  const Vector2 dir{u - centre.x, v - centre.y};
  if (dir.x == 0 && dir.y == 0) return true;
  return SweptAngle(start, dir, clockwise) <= amount * sweep;
}

SoftwareCanvas::SoftwareCanvas(int width, int height) { Resize(width, height); }

bool SoftwareCanvas::Assign(int width, int height, std::vector<uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  premultiplied_ = false;
  return true;
}

void SoftwareCanvas::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  premultiplied_ = false;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

void SoftwareCanvas::Pixel(int x, int y, uint8_t out[4]) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    std::fill(out, out + 4, uint8_t{0});
    return;
  }
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  std::copy(p, p + 4, out);
}

void SoftwareCanvas::Clear(Color c) {
  if (pixels_.empty()) return;
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  // One pixel, then copies of what is done, doubling each time.
  uint8_t* p = pixels_.data();
  const size_t total = pixels_.size();
  std::memcpy(p, px, 4);
  for (size_t done = 4; done < total; done *= 2) std::memcpy(p + done, p, std::min(done, total - done));
}

template <class Span>
void SoftwareCanvas::Rasterize(const Quad& q, float aLo, float aHi, float bLo, float bHi, Span&& span) {
  const float det = q.u.x * q.v.y - q.u.y * q.v.x;
  if (!std::isfinite(det) || std::fabs(det) < 1e-6f || empty() || aLo >= aHi || bLo >= bHi) return;
  const Vector2 corners[4] = {q.origin, q.origin + q.u, q.origin + q.v, q.origin + q.u + q.v};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vector2& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  const int xLo = std::max(0, static_cast<int>(std::floor(minX)));
  const int xHi = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
  if (y0 > y1 || xLo > xHi) return;

  // (a, b): the quad's own coordinates of a pixel centre; both change linearly along a row,
  // so the pixels inside form one run per row.
  const float da = q.v.y / det, db = -q.u.y / det;
  for (int y = y0; y <= y1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - q.origin.y;
    const float dx0 = 0.5f - q.origin.x;  // pixel column 0
    const float a0 = (dx0 * q.v.y - dy * q.v.x) / det;
    const float b0 = (q.u.x * dy - q.u.y * dx0) / det;
    auto inside = [&](int x) {
      const float a = a0 + da * static_cast<float>(x), b = b0 + db * static_cast<float>(x);
      return a >= aLo && a < aHi && b >= bLo && b < bHi;
    };
    float lo = static_cast<float>(xLo), hi = static_cast<float>(xHi);
    auto narrow = [&](float start, float step, float from, float to) {
      if (step == 0) {
        if (start < from || start >= to) hi = lo - 1;
        return;
      }
      float e0 = (from - start) / step, e1 = (to - start) / step;
      if (e0 > e1) std::swap(e0, e1);
      lo = std::max(lo, std::floor(e0) - 1);
      hi = std::min(hi, std::ceil(e1) + 1);
    };
    narrow(a0, da, aLo, aHi);
    narrow(b0, db, bLo, bHi);
    int x0 = static_cast<int>(lo), x1 = static_cast<int>(hi);
    while (x0 <= x1 && !inside(x0)) ++x0;
    while (x1 >= x0 && !inside(x1)) --x1;
    if (x0 > x1) continue;
    span(&pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) * 4], x0, x1, a0, b0, da, db);
  }
}

void SoftwareCanvas::FillQuad(const Quad& q, Color c, const Fill& fill) {
  const uint32_t a = ToByte(c.a);
  if (a == 0) return;
  const uint32_t r = Div255(ToByte(c.r) * a), g = Div255(ToByte(c.g) * a), b = Div255(ToByte(c.b) * a);
  const Bounds bounds = BoundsOf(fill);
  Rasterize(q, bounds.aLo, bounds.aHi, bounds.bLo, bounds.bHi,
            [&](uint8_t* row, int x0, int x1, float a0, float b0, float da, float db) {
              const uint32_t opaque = r | g << 8 | b << 16 | 0xFF000000u;
              for (int x = x0; x <= x1; ++x) {
                uint8_t* d = row + static_cast<size_t>(x) * 4;
                if (bounds.radial && !fill.Shows(a0 + da * static_cast<float>(x), b0 + db * static_cast<float>(x)))
                  continue;
                if (a == 255)
                  Store(d, opaque);
                else
                  Blend(d, r, g, b, a);
              }
            });
}

void SoftwareCanvas::DrawQuad(const Quad& q, const SoftwareCanvas& given, Color tint, const Fill& fill) {
  if (given.empty()) return;
  SoftwareCanvas converted;
  if (!given.premultiplied_) converted = given.Premultiplied();
  const SoftwareCanvas& pic = given.premultiplied_ ? given : converted;
  // Tint channels as 0..256 multipliers.
  auto to256 = [](float v) { return static_cast<uint32_t>(std::lround(mathf::Clamp01(v) * 256)); };
  Tint tint256;
  tint256.a = to256(tint.a);
  if (tint256.a == 0) return;
  tint256.r = to256(tint.r) * tint256.a >> 8;
  tint256.g = to256(tint.g) * tint256.a >> 8;
  tint256.b = to256(tint.b) * tint256.a >> 8;
  tint256.plain = tint256.r == 256 && tint256.g == 256 && tint256.b == 256 && tint256.a == 256;
  const int pw = pic.width_, ph = pic.height_;
  const uint8_t* src = pic.pixels_.data();
  const size_t stride = static_cast<size_t>(pw) * 4;
  std::vector<uint32_t> blended;  // one texture row, already mixed with the next (upright quads)
  const Bounds bounds = BoundsOf(fill);
  Rasterize(q, bounds.aLo, bounds.aHi, bounds.bLo, bounds.bHi,
            [&](uint8_t* row, int x0, int x1, float a0, float b0, float da, float db) {
              // Texel coordinates in 16.16 fixed point; texel centres sit at half coordinates, rows
              // run top to bottom while b runs upwards.
              const float fw = static_cast<float>(pw), fh = static_cast<float>(ph);
              int64_t tx = static_cast<int64_t>(((a0 + da * static_cast<float>(x0)) * fw - 0.5f) * kFracOne);
              int64_t ty = static_cast<int64_t>(((1 - (b0 + db * static_cast<float>(x0))) * fh - 0.5f) * kFracOne);
              const int64_t dtx = static_cast<int64_t>(da * fw * kFracOne),
                            dty = static_cast<int64_t>(-db * fh * kFracOne);
              if (dty == 0 && !bounds.radial) {
                // An upright quad reads two texture rows for the whole run: mix them once, then
                // each pixel mixes two neighbours of that.
                const int iy = static_cast<int>(ty >> kFracBits);
                const uint32_t wy = static_cast<uint32_t>((ty >> (kFracBits - 8)) & 0xFF);
                const int ya = ClampInt(iy, 0, ph - 1), yb = ClampInt(iy + 1, 0, ph - 1);
                const int64_t txEnd = tx + dtx * (x1 - x0);
                const int c0 = ClampInt(static_cast<int>(std::min(tx, txEnd) >> kFracBits), 0, pw - 1);
                const int c1 = ClampInt(static_cast<int>(std::max(tx, txEnd) >> kFracBits) + 1, 0, pw - 1);
                blended.resize(static_cast<size_t>(pw));
                uint32_t* mixed = blended.data();
                const uint8_t* rowA = src + static_cast<size_t>(ya) * stride;
                const uint8_t* rowB = src + static_cast<size_t>(yb) * stride;
                for (int k = c0; k <= c1; ++k)
                  mixed[k] = wy ? Lerp(Load(rowA + k * 4), Load(rowB + k * 4), wy) : Load(rowA + k * 4);
                for (int x = x0; x <= x1; ++x, tx += dtx) {
                  const int ix = static_cast<int>(tx >> kFracBits);
                  const uint32_t wx = static_cast<uint32_t>((tx >> (kFracBits - 8)) & 0xFF);
                  const int xa = ClampInt(ix, c0, c1), xb = ClampInt(ix + 1, c0, c1);
                  Put(row + static_cast<size_t>(x) * 4, wx ? Lerp(mixed[xa], mixed[xb], wx) : mixed[xa], tint256);
                }
                return;
              }
              for (int x = x0; x <= x1; ++x, tx += dtx, ty += dty) {
                if (bounds.radial && !fill.Shows(a0 + da * static_cast<float>(x), b0 + db * static_cast<float>(x)))
                  continue;
                const int ix = static_cast<int>(tx >> kFracBits), iy = static_cast<int>(ty >> kFracBits);
                const uint32_t wx = static_cast<uint32_t>((tx >> (kFracBits - 8)) & 0xFF);
                const uint32_t wy = static_cast<uint32_t>((ty >> (kFracBits - 8)) & 0xFF);
                const int xa = ClampInt(ix, 0, pw - 1), xb = ClampInt(ix + 1, 0, pw - 1);
                const int ya = ClampInt(iy, 0, ph - 1), yb = ClampInt(iy + 1, 0, ph - 1);
                const uint8_t* rowA = src + static_cast<size_t>(ya) * stride;
                const uint8_t* rowB = src + static_cast<size_t>(yb) * stride;
                const uint32_t top = Lerp(Load(rowA + xa * 4), Load(rowA + xb * 4), wx);
                const uint32_t bottom = Lerp(Load(rowB + xa * 4), Load(rowB + xb * 4), wx);
                Put(row + static_cast<size_t>(x) * 4, Lerp(top, bottom, wy), tint256);
              }
            });
}

void SoftwareCanvas::FillQuad(const Quad& q, Color c) { FillQuad(q, c, Fill{}); }

void SoftwareCanvas::DrawQuad(const Quad& q, const SoftwareCanvas& picture, Color tint) {
  DrawQuad(q, picture, tint, Fill{});
}

SoftwareCanvas SoftwareCanvas::Halved() const {
  const int w = std::max(1, (width_ + 1) / 2), h = std::max(1, (height_ + 1) / 2);
  SoftwareCanvas out(w, h);
  out.premultiplied_ = premultiplied_;
  if (empty()) return out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};  // premultiplied
      uint32_t n = 0;
      for (int sy = 2 * y; sy <= std::min(2 * y + 1, height_ - 1); ++sy)
        for (int sx = 2 * x; sx <= std::min(2 * x + 1, width_ - 1); ++sx) {
          const uint8_t* p = &pixels_[(static_cast<size_t>(sy) * width_ + sx) * 4];
          const uint32_t a = p[3];
          for (int c = 0; c < 3; ++c) sum[c] += premultiplied_ ? p[c] : p[c] * a;
          sum[3] += a;
          ++n;
        }
      uint8_t* d = &out.pixels_[(static_cast<size_t>(y) * w + x) * 4];
      if (premultiplied_) {
        for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
      } else {
        if (sum[3] > 0)
          for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
        d[3] = static_cast<uint8_t>((sum[3] + n / 2) / n);
      }
    }
  return out;
}

SoftwareCanvas SoftwareCanvas::Premultiplied() const {
  SoftwareCanvas out = *this;
  if (premultiplied_) return out;
  for (size_t i = 0; i < out.pixels_.size(); i += 4) {
    const uint32_t a = out.pixels_[i + 3];
    for (size_t c = 0; c < 3; ++c) out.pixels_[i + c] = static_cast<uint8_t>(Div255(out.pixels_[i + c] * a));
  }
  out.premultiplied_ = true;
  return out;
}

bool SoftwareCanvas::SavePng(const std::filesystem::path& file, std::string& error) const {
  if (empty()) {
    error = "nothing to save: the picture is empty";
    return false;
  }
  std::vector<uint8_t> straight;
  const uint8_t* data = pixels_.data();
  if (premultiplied_) {
    straight = pixels_;
    for (size_t i = 0; i < straight.size(); i += 4)
      if (const uint32_t a = straight[i + 3]; a > 0)
        for (size_t c = 0; c < 3; ++c)
          straight[i + c] = static_cast<uint8_t>(std::min<uint32_t>(255, (straight[i + c] * 255u + a / 2) / a));
    data = straight.data();
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(data), width_, height_, 32, width_ * 4,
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

#undef RS_PIXEL_INLINE
