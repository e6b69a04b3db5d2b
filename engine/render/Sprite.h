#pragma once
// A picture resource (PNG or SVG) referenced from authored data as {"sprite": "Art/x.png"}.
// An optional "Art/x.png.sprite" beside it (JSON) sets its border, pixelsPerUnit and pivot.
// Headless code needs only its size, which is read from the file's header; the window
// renderer decodes the pixels when first drawn, and `check` decodes them once the same way.
// A sprite carries the file it was loaded from, so drawing asks no loader where it is.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class Registry;
class World;

class Sprite : public Object {
 public:
  enum class Format { Png, Svg };

  Sprite() = default;
  static void Register(Registry& r);

  // Reads the size from the file; null with `error` set when it is missing, unreadable
  // or not a PNG or SVG picture. `file` is kept for the renderer, `contentPath` for messages.
  static std::unique_ptr<Sprite> Load(const std::filesystem::path& file, const std::string& contentPath,
                                      std::string& error);
  // A sprite of a known size, for pictures made at run time.
  static std::unique_ptr<Sprite> Make(std::string contentPath, int width, int height, Format format = Format::Png);
  // Lets the world's content loader resolve {"sprite": path} references.
  static void RegisterResourceKind(World& world);

  const std::string& path() const { return path_; }
  // The file the sprite was loaded from, resolved under the content root; empty for made ones.
  const std::filesystem::path& file() const { return file_; }
  // The file's bytes when loading read all of it (most pictures are smaller than the most
  // of a header it reads), handed over once to the first decode so the file is read once.
  // Empty when loading read only a header, for made sprites, and once handed over.
  std::string TakeFileBytes() const { return std::move(fileBytes_); }
  Format format() const { return format_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 pixelSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Normalized point of the picture that sits on its object's position.
  Vector2 pivot() const { return pivot_; }
  // Size in world units when drawn by a sprite renderer at scale 1.
  Vector2 unitSize() const { return pixelSize() * (1.0f / pixelsPerUnit_); }

  // The edges a sliced image keeps at their size while the middle stretches, in the
  // picture's pixels.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const Border&, const Border&) = default;
  };
  const Border& border() const { return border_; }
  // Each edge is kept within the picture; the two of an axis never overlap.
  void SetBorder(Border b);

 private:
  // Reads border, pixelsPerUnit and pivot from a settings file beside the picture.
  bool ReadSettings(const std::filesystem::path& file, std::string& error);

  std::string path_;
  std::filesystem::path file_;
  mutable std::string fileBytes_;  // until the first decode takes them
  Format format_ = Format::Png;
  int width_ = 0;
  int height_ = 0;
  float pixelsPerUnit_ = 100;
  Vector2 pivot_{0.5f, 0.5f};
  Border border_;
};

}  // namespace engine
