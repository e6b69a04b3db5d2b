#pragma once
// An RGBA picture in memory (8 bits a channel, straight alpha, rows from the top): what
// picture files are read into and screenshots written from. Drawing is the GPU's; this
// only does what SDL does not: halving a picture for drawing it small without skipping
// pixels.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

struct Picture {
  // Pictures longer than this on a side are never decoded.
  static constexpr int kMaxSide = 4096;

  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  Picture() = default;
  Picture(int w, int h);  // transparent black
  bool empty() const { return width <= 0 || height <= 0; }
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4]; }
  void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

  // Half the size, each pixel the alpha-weighted mean of up to four.
  Picture Halved() const;

  // Decodes a PNG, or an SVG at `svgWidth` pixels wide (0: its stated size). False with
  // `error` naming the file when it cannot.
  static bool Load(const std::filesystem::path& file, Sprite::Format format, int svgWidth, Picture& out,
                   std::string& error);
  // Decodes picture bytes already read (`what` names them in errors).
  static bool Decode(const std::string& bytes, Sprite::Format format, int svgWidth, const std::string& what,
                     Picture& out, std::string& error);
  // Decodes a sprite's file as it is first drawn, so `check` and drawing agree on what
  // decodes: a PNG at its size (one longer than kMaxSide on a side is refused unread), an
  // SVG at its stated size, scaled down to fit kMaxSide. The bytes loading read are used
  // when it kept them, else the file is read. `svgBytes`, when given, keeps an SVG's file
  // for rasters at other sizes. `error` says what is wrong; the caller names the file.
  static bool DecodeSprite(const Sprite& sprite, Picture& out, std::string* svgBytes, std::string& error);
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
};

}  // namespace engine
