#pragma once
// Decoded sprite pictures, kept per file for as long as the cache lives. A picture is
// prepared near the size it is drawn at, so sampling never skips pixels: a PNG as
// decoded and then halved step by step, an SVG rasterized at powers of two of its own
// size (up to four times larger, so enlarged vector art stays sharp).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Sprite.h"

namespace engine {

class TextureCache {
 public:
  // Pictures longer than this on a side are never prepared.
  static constexpr int kMaxSide = 4096;

  // The picture of `file` to draw over about `wantWidth` x `wantHeight` pixels: the
  // smallest prepared level at least that large (or the largest there is). Null when
  // the file cannot be decoded; `error` says why on the first failure of each file and
  // stays empty on later ones, so each broken file is reported once.
  // The sprite's stated size guards the decoder against pictures too large to hold.
  const SoftwareCanvas* Get(const std::filesystem::path& file, const Sprite& sprite, float wantWidth, float wantHeight,
                            std::string& error);

  // The picture decoded at its own size (a PNG as is, an SVG at its stated size).
  static bool Decode(const std::filesystem::path& file, Sprite::Format format, int svgWidth, SoftwareCanvas& out,
                     std::string& error);

  size_t fileCount() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    bool failed = false;
    std::vector<std::unique_ptr<SoftwareCanvas>> halvings;     // PNG: [0] as decoded
    std::map<int, std::unique_ptr<SoftwareCanvas>> svgLevels;  // SVG: by power of two
    int nativeWidth = 0, nativeHeight = 0;
  };
  // `scale`: the wanted size over the native size.
  static const SoftwareCanvas* PngLevel(Entry& e, float scale);
  static const SoftwareCanvas* SvgLevel(Entry& e, const std::filesystem::path& file, float scale);

  std::map<std::string, Entry> entries_;
};

}  // namespace engine
