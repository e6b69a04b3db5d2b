#pragma once
// An RGBA picture in memory (8 bits per channel, rows top to bottom) that can be drawn
// into without any GPU: the renderer's frame, a decoded sprite, a label. Pictures hold
// straight alpha; a picture kept only to be drawn from may be premultiplied once
// (Premultiplied), which is what makes drawing it fast.
//
// Quads are parallelograms in pixel coordinates (x right, y down): a corner and the two
// edges leaving it. A picture drawn on a quad has its lower-left corner at `origin`, its
// bottom edge along `u` and its left edge along `v`, so rotation, mirroring and scale all
// come from the quad.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SoftwareCanvas {
 public:
  struct Quad {
    Vector2 origin;  // lower-left corner of the drawn picture
    Vector2 u;       // along its bottom edge, to the lower-right corner
    Vector2 v;       // along its left edge, to the upper-left corner
  };

  // Which part of a quad a filled image shows, in the quad's own 0..1 coordinates.
  struct Fill {
    enum class Method { None, Horizontal, Vertical, Radial90, Radial180, Radial360 };
    Method method = Method::None;
    float amount = 1;
    int origin = 0;
    bool clockwise = true;
    // Whether the point (u, v) of the quad is shown.
    bool Shows(float u, float v) const;
  };

  SoftwareCanvas() = default;
  SoftwareCanvas(int width, int height);
  // Takes rows of RGBA bytes; false when the size does not match the data.
  bool Assign(int width, int height, std::vector<uint8_t> rgba);
  void Resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ <= 0 || height_ <= 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  // Channels of one pixel as 0..255 (r, g, b, a); all zero outside the picture.
  void Pixel(int x, int y, uint8_t out[4]) const;

  void Clear(Color c);
  // Covers the quad with a colour, blended over what is there.
  void FillQuad(const Quad& q, Color c, const Fill& fill);
  void FillQuad(const Quad& q, Color c);
  // Draws `picture` stretched over the quad, multiplied by `tint`, blended over what is
  // there. Samples between pixels (bilinear), so scaled pictures stay smooth. A picture
  // not yet premultiplied is premultiplied for the call.
  void DrawQuad(const Quad& q, const SoftwareCanvas& picture, Color tint, const Fill& fill);
  void DrawQuad(const Quad& q, const SoftwareCanvas& picture, Color tint);

  // A picture of half the size (each pixel the alpha-weighted mean of up to four).
  SoftwareCanvas Halved() const;
  // The same picture with each colour multiplied by its alpha.
  SoftwareCanvas Premultiplied() const;
  bool premultiplied() const { return premultiplied_; }

  // Writes a PNG file (straight alpha); false with `error` set when it cannot.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

 private:
  // Calls span(row, x0, x1, a0, b0, da, db) for each row's run of pixels x0..x1 whose
  // centres lie in the quad, with its coordinates (a, b) = (a0 + da * x, b0 + db * x) in
  // [aLo, aHi) x [bLo, bHi).
  template <class Span>
  void Rasterize(const Quad& q, float aLo, float aHi, float bLo, float bHi, Span&& span);

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  bool premultiplied_ = false;
};

}  // namespace engine
