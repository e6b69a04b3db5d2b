#pragma once
// Draws a world's frame through SDL_Renderer, so the window and headless screenshots
// share one picture of the game. Back to front:
//  1. the main camera's background colour (black without a camera);
//  2. scene drawables (sprite renderers, skeletons) through the main camera, by sorting
//     layer, then sortingOrder, then tree order;
//  3. every active root canvas, in the order the pointer sees them (camera canvases
//     before overlays, then camera depth, sortingOrder, tree order), its drawables in
//     hierarchy order, each drawing itself (see IDrawRoot and ICanvasDrawable).
// Headless runs draw nothing until a screenshot asks for a frame. A frame is recorded
// first (Prepare) and drawn after (Draw), so that a window can leave a frame that is the
// same as the last one on screen instead of drawing it again (see DrawList).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontFinder.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/RenderResources.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class GameObject;
class RenderContext;
class SceneDrawable;
class World;

class Renderer {
 public:
  // Frames larger than this on a side are refused rather than allocated.
  static constexpr int kMaxSide = 16384;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of a world, with its texture and label caches; it lives as long as the world.
  static Renderer& Of(World& world);

  // Labels use these faces instead of the ones found on the machine; an empty set draws
  // no text.
  void UseFonts(const FontFinder::Files& files) { resources_.UseFonts(files); }

  // Draws the world's current frame over `renderer`'s current target (its viewport, when
  // one is set) of `targetSize` pixels: the world's screen stretched to that size.
  void Render(World& world, SDL_Renderer* renderer, Vector2 targetSize);
  // Render in two steps. Prepare records the frame (textures and labels are made on
  // `renderer` as needed) and says whether it differs from the frame prepared before it:
  // false means drawing it would change no pixel of what that frame drew. Draw then draws
  // the prepared frame, as Render does.
  bool Prepare(World& world, SDL_Renderer* renderer, Vector2 targetSize);
  void Draw();
  // Draw over a target that still shows the frame prepared before this one: only where
  // the two differ is drawn again (all of it when they differ too much to tell).
  void DrawChanges();
  // Whether the prepared frame paints every pixel of its target (nothing under it shows).
  bool coversTarget() const;

  RenderResources& resources() { return resources_; }
  // CPU time of the last Render call's submission, in milliseconds (no GPU wait).
  double lastSubmitMs() const { return lastSubmitMs_; }
  // Frames drawn so far (headless: one per screenshot).
  uint64_t framesDrawn() const { return framesDrawn_; }
  // What the last Draw did: draws recorded, hidden, drawn unblended, and SDL calls.
  const DrawList::Stats& lastDrawStats() const;

 private:
  struct Layer {
    int overlay;
    float depth;
    int sortingOrder;
    int index;
    Camera* camera;    // none for an overlay
    GameObject* root;  // the draw root's object
  };
  struct Sprite {
    int layer;
    int sortingOrder;
    int index;
    SceneDrawable* drawable;
  };
  void Collect(GameObject* go, int& index);
  void DrawTree(GameObject* go);

  RenderResources resources_;
  std::unique_ptr<RenderContext> ctx_;
  std::unique_ptr<DrawList> frame_, last_;  // the frame prepared, and the one before it
  std::vector<Layer> canvases_;             // kept between frames: a steady frame allocates nothing
  std::vector<Sprite> drawables_;
  Camera* mainCamera_ = nullptr;  // the first enabled camera in tree order
  double lastSubmitMs_ = 0;
  uint64_t framesDrawn_ = 0;
};

// The world's current frame at its screen size, as RGBA rows from the top, drawn on the
// headless device of `kind`. False (and nothing written) when the screen size is not a
// drawable picture size or no device can draw it, and `rgba` empty when the frame cannot
// be read back; `error` says which when given. `rgba`'s storage is reused.
bool RenderToImage(World& world, std::vector<uint8_t>& rgba, int& w, int& h,
                   HeadlessDevice::Kind kind = HeadlessDevice::Preferred(), std::string* error = nullptr);

}  // namespace engine
