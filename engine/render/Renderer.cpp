/*
 * Records a world's frame and submits it. Prepare walks the scene trees, gathers scene drawables,
 * canvases and the main camera, sorts them, and records them through the context into one of two
 * draw lists, which it compares with the other. Draw submits that list whole, while DrawChanges
 * relies on the target still showing the previous one. Render does both steps, and RenderToImage
 * runs it on a headless target and reads the pixels back.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ICanvasDrawable.h"
#include "engine/render/IDrawRoot.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SceneDrawable.h"

namespace engine {

namespace {
// NaN is turned into 0 first, since clamping lets it through and rounding it has no defined
// result. 0.5 gives 127.5, stored as 128.
uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255));
}
}  // namespace

Renderer::Renderer() : frame_(std::make_unique<DrawList>()), last_(std::make_unique<DrawList>()) {}
Renderer::~Renderer() = default;

Renderer& Renderer::Of(World& world) { return world.Statics<Renderer>(); }

// Walks depth first, parents before children, and an inactive object hides its whole subtree.
// `index` rises with every enabled component, so no two entries share one and it can break sorting
// ties in tree order.
void Renderer::Collect(GameObject* go, int& index) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    ++index;
    if (auto* d = dynamic_cast<SceneDrawable*>(c.get())) {
      drawables_.push_back({d->sortingLayerIndex(), d->sortingOrder(), index, d});
    } else if (auto* root = dynamic_cast<IDrawRoot*>(c.get()); root && root->IsDrawRoot()) {
      // Comes before the root is asked for its mode, camera and order, so those answers reflect
      // what it prepared.
      root->PrepareDraw();
      const bool overlay = root->DrawsOverlay();
      Camera* cam = overlay ? nullptr : root->DrawCamera();
      if (overlay || cam)  // a world-space canvas nobody looks at is not drawn
        canvases_.push_back({overlay ? 1 : 0, cam ? cam->depth() : 0.0f, root->DrawOrder(), index, cam, go});
    } else if (!mainCamera_) {
      if (auto* cam = dynamic_cast<Camera*>(c.get())) mainCamera_ = cam;
    }
  }
  for (Transform* child : go->transform()->children()) Collect(child->gameObject(), index);
}

// All of an object's components begin before any of them draws, and they end in reverse order
// after the children have drawn. State pushed in BeginDraw, such as alpha or a clip, therefore
// covers the subtree and unwinds in stack order.
void Renderer::DrawTree(GameObject* go) {
  if (!go || !go->IsAlive() || !go->activeInHierarchy()) return;
  const auto& components = go->components();
  for (const auto& c : components)
    if (c->IsAlive() && c->enabled())
      if (auto* d = dynamic_cast<ICanvasDrawable*>(c.get())) d->BeginDraw(*ctx_);
  for (const auto& c : components)
    if (c->IsAlive() && c->enabled())
      if (auto* d = dynamic_cast<ICanvasDrawable*>(c.get())) {
        // Reset each time, so a mode set by one drawable does not carry over to the next.
        ctx_->SetBlendMode(BlendMode::Blend);
        d->Draw(*ctx_);
      }
  for (Transform* child : go->transform()->children()) DrawTree(child->gameObject());
  for (auto it = components.rbegin(); it != components.rend(); ++it)
    if ((*it)->IsAlive() && (*it)->enabled())
      if (auto* d = dynamic_cast<ICanvasDrawable*>(it->get())) d->EndDraw(*ctx_);
}

void Renderer::Render(World& world, SDL_Renderer* renderer, Vector2 targetSize) {
  const auto start = std::chrono::steady_clock::now();
  // Written as a negated comparison so that a NaN size is refused too. Returning here leaves the
  // last prepared frame in place, whereas Prepare would record an empty one.
  if (!renderer || !(targetSize.x >= 1) || !(targetSize.y >= 1)) return;
  Prepare(world, renderer, targetSize);
  Draw();
  lastSubmitMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::Draw() {
  if (!frame_->renderer()) return;
  ++framesDrawn_;
  frame_->Submit();
}

void Renderer::DrawChanges() {
  if (!frame_->renderer()) return;
  ++framesDrawn_;
  // When the difference cannot be drawn on its own, the whole frame is submitted instead.
  if (!frame_->SubmitChanges(*last_)) frame_->Submit();
}

bool Renderer::coversTarget() const { return frame_->coversTarget(); }

const DrawList::Stats& Renderer::lastDrawStats() const { return frame_->stats(); }

bool Renderer::Prepare(World& world, SDL_Renderer* renderer, Vector2 targetSize) {
  // last_ becomes the frame prepared before this one, whether or not it was drawn, and the older
  // list is recorded over.
  std::swap(frame_, last_);
  if (!renderer || !(targetSize.x >= 1) || !(targetSize.y >= 1)) {
    frame_->Reset(nullptr, {});
    return !frame_->SameAs(*last_);
  }
  resources_.Bind(renderer);
  // Made once, and it holds a reference to its world, so one Renderer has to serve the same world
  // throughout.
  if (!ctx_) ctx_ = std::make_unique<RenderContext>(world, resources_);

  canvases_.clear();
  drawables_.clear();
  mainCamera_ = nullptr;
  int index = 0;
  // Persistent scenes come second: their drawables land on top when layer and order are equal, and
  // their camera is used only if no other scene has one.
  for (bool persistent : {false, true})
    for (const auto& scene : world.scenes())
      if (scene->isPersistent() == persistent)
        for (GameObject* root : scene->roots()) Collect(root, index);

  const Vector2 screen = world.ScreenSize();
  ctx_->Begin(renderer, targetSize, screen, frame_.get());
  const Color bg = mainCamera_ ? mainCamera_->backgroundColor() : Color{0, 0, 0, 1};
  // Recorded even when the screen size below is unusable, so the target is still painted. The
  // camera colour's own alpha is ignored.
  frame_->Fill({Byte(bg.r), Byte(bg.g), Byte(bg.b), 255}, BlendMode::Opaque);

  if (screen.x > 0 && screen.y > 0 && std::isfinite(screen.x) && std::isfinite(screen.y)) {
    if (mainCamera_) {
      // Layer outweighs order: layer 0 with order 5 is drawn before layer 1 with order -3.
      // std::sort is not stable, so the index keeps equal entries from swapping between frames.
      std::sort(drawables_.begin(), drawables_.end(), [](const Sprite& a, const Sprite& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.index < b.index;
      });
      ctx_->SetView(mainCamera_);
      for (const Sprite& s : drawables_) {
        ctx_->SetBlendMode(BlendMode::Blend);
        s.drawable->Draw(*ctx_);
      }
    }
    std::sort(canvases_.begin(), canvases_.end(), [](const Layer& a, const Layer& b) {
      if (a.overlay != b.overlay) return a.overlay < b.overlay;
      if (a.depth != b.depth) return a.depth < b.depth;
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.index < b.index;
    });
    for (const Layer& l : canvases_) {
      ctx_->SetView(l.camera);
      DrawTree(l.root);
    }
  }
  ctx_->End();
  // Runs before the frame is submitted. Labels used in it carry the current frame number, so the
  // sweep leaves their textures alive for Draw.
  resources_.EndFrame();
  return !frame_->SameAs(*last_);
}

bool RenderToImage(World& world, std::vector<uint8_t>& rgba, int& w, int& h, HeadlessDevice::Kind kind,
                   std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const Vector2 s = world.ScreenSize();
  // Checked before rounding, because lround has no defined result for infinity or NaN.
  if (!std::isfinite(s.x) || !std::isfinite(s.y)) return fail("the screen size is not a drawable picture size");
  const long sw = std::lround(s.x), sh = std::lround(s.y);
  if (sw < 1 || sh < 1 || sw > Renderer::kMaxSide || sh > Renderer::kMaxSide)
    return fail("the screen size is not a drawable picture size");
  HeadlessDevice* device = HeadlessDevice::Get(kind, &world.log());
  if (!device) return fail("no renderer to draw the screen with");
  SDL_Renderer* r = device->renderer();
  SDL_Texture* target = device->Target(static_cast<int>(sw), static_cast<int>(sh));
  if (!target || SDL_SetRenderTarget(r, target) != 0)
    return fail(std::string("cannot make a picture of the screen's size: ") + SDL_GetError());
  Renderer::Of(world).Render(world, r, {static_cast<float>(sw), static_cast<float>(sh)});
  // Read into the caller's buffer: one of a frame's size kept from the last frame is
  // neither cleared nor faulted in again (8 MB at 1080x1920).
  std::vector<uint8_t>& pixels = rgba;
  pixels.resize(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
  // Has to happen while `target` is still the render target. RGBA32 fixes the byte order on any
  // machine, so alpha is byte 3 of each pixel, as the loop below expects.
  const int rc = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), static_cast<int>(sw) * 4);
  // Done before the result is checked, so a failed read also detaches the target.
  SDL_SetRenderTarget(r, nullptr);
  if (rc != 0) {
    pixels.clear();
    return fail(std::string("cannot read the frame back: ") + SDL_GetError());
  }
  // The frame is opaque; SDL's software blending can leave its alpha a step short.
  if (device->name() == "software")
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  w = static_cast<int>(sw);
  h = static_cast<int>(sh);
  return true;
}

}  // namespace engine
