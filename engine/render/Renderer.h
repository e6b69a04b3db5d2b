#pragma once
// Draws a world's frame in software, so the window and headless screenshots share one
// picture of the game. Back to front:
//  1. the main camera's background colour (black without a camera);
//  2. scene sprite renderers, by sortingOrder (ties in tree order), through the main
//     camera;
//  3. every active root canvas, in the order the pointer sees them (camera canvases
//     before overlays, then camera depth, sortingOrder, tree order), its graphics in
//     hierarchy order: images (the sprite tinted by the colour, or a plain rectangle of
//     the colour without a sprite; filled images cut by their fill) and labels, each
//     faded by the canvas groups above it.
// Sprite files that will not decode are reported once each and drawn as plain rectangles;
// without a font labels are skipped, with one warning.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontFinder.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/TextureCache.h"

namespace engine {

class World;
class GameObject;
class Image;
class Text;
class RendererText;

class Renderer {
 public:
  // Frames larger than this on a side are refused rather than allocated.
  static constexpr int kMaxSide = 16384;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of a world, with its picture and label caches; it lives as long as the world.
  static Renderer& Of(World& world);

  // Labels use these faces instead of the ones found on the machine; an empty set draws
  // no text.
  void UseFonts(const FontFinder::Files& files);

  // Draws the world's current frame over all of `target`: the world's screen stretched
  // to the target's size.
  void Render(World& world, SoftwareCanvas& target);

  TextureCache& textures() { return textures_; }

 private:
  struct Frame;
  void DrawSprites(World& world, Frame& f);
  void DrawCanvases(World& world, Frame& f);
  void DrawTree(World& world, Frame& f, GameObject* go);
  void DrawImage(World& world, Frame& f, const Image& image);
  void DrawText(World& world, Frame& f, const Text& label);
  // The picture of a sprite file near a drawn size, reporting a broken file once.
  const SoftwareCanvas* Picture(World& world, const Sprite& sprite, float width, float height);
  RendererText* TextOrNull(World& world);

  TextureCache textures_;
  std::optional<FontFinder::Files> fonts_;  // searched on the first label
  std::unique_ptr<RendererText> text_;
  bool warnedNoFont_ = false;
};

// The world's current frame at its screen size, as RGBA rows from the top. False (and
// nothing written) when the screen size is not a drawable picture size.
bool RenderToImage(World& world, std::vector<uint8_t>& rgba, int& w, int& h);

}  // namespace engine
