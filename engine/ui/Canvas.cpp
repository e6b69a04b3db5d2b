/*
 * Answers what a canvas's scale, camera and place in the hierarchy are, and fits a root
 * screen-space canvas to the screen. Enabling a canvas adds it to its world's layout registry, and
 * the upward walks that find enclosing canvases ask that registry rather than the objects.
 * UpdateScreenPlacement combines these answers: it computes a target placement from screen size,
 * scale factor, camera and parent, compares it with what it last wrote, and touches the rectangle
 * only when something differs. The cached registry pointer is held from OnEnable to OnDisable;
 * outside that span each query looks the registry up.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRegistry.h"

namespace engine {

namespace {
// NaN, infinity, zero and negatives all fail, which matters because UpdateScreenPlacement divides
// by the scale factor.
bool Usable(float s) { return std::isfinite(s) && s > 0; }
}  // namespace

// May return null, when there is no world or no registry was found, so callers test the result
// before using it.
const LayoutRegistry* Canvas::Layouts() const {
  if (registry_) return registry_;
  return HasWorld() ? LayoutRegistry::Find(world()) : nullptr;
}

float Canvas::scaleFactor() const {
  const LayoutRegistry* layouts = Layouts();
  if (const CanvasScaler* scaler = layouts ? layouts->EnabledScalerOn(gameObject()) : nullptr) {
    const float s = scaler->ComputeScaleFactor(world().ScreenSize());
    // An unusable scaler result falls through to the authored factor, and that to 1, so callers
    // get a finite positive number in every case.
    if (Usable(s)) return s;
  }
  return Usable(scaleFactor_) ? scaleFactor_ : 1.0f;
}

float Canvas::referencePixelsPerUnit() const {
  const LayoutRegistry* layouts = Layouts();
  if (const CanvasScaler* scaler = layouts ? layouts->EnabledScalerOn(gameObject()) : nullptr)
    return scaler->referencePixelsPerUnit();
  return 100;
}

bool Canvas::isOverlay() const {
  return renderMode_ == RenderMode::ScreenSpaceOverlay ||
         (renderMode_ == RenderMode::ScreenSpaceCamera && !worldCamera_);
}

Canvas* Canvas::Enclosing(const GameObject* go) {
  if (!go || !go->HasWorld()) return nullptr;  // a canvas is enabled only in a world
  return Enclosing(LayoutRegistry::Find(go->world()), go);
}

// Enabled canvases are listed in the registry, so the walk searches no object's
// components; no registry yet means no canvas was ever enabled.
Canvas* Canvas::Enclosing(const LayoutRegistry* layouts, const GameObject* go) {
  if (!layouts) return nullptr;
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (Canvas* c = layouts->EnabledCanvasOn(t->gameObject())) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  const Transform* p = transform()->parent();
  // The search starts at the parent, since starting at this object would find this canvas itself
  // once it is enabled.
  return !p || !Enclosing(Layouts(), p->gameObject());
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  const LayoutRegistry* layouts = Layouts();
  if (!layouts) return root;
  // Unlike Enclosing, the walk does not stop at the first hit: each canvas found higher up
  // replaces the last, leaving the outermost one.
  for (const Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = layouts->EnabledCanvasOn(t->gameObject())) root = c;
  return root;
}

Camera* Canvas::viewCamera() const {
  switch (renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return worldCamera_.Get();
    case RenderMode::WorldSpace:
      if (Camera* c = worldCamera_.Get()) return c;
      return HasWorld() ? Camera::main(world()) : nullptr;
  }
  return nullptr;
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector3& out) const {
  if (isOverlay()) {
    out = {screen.x, screen.y, transform()->position().z};
    return true;
  }
  const Camera* cam = viewCamera();
  if (!cam) return false;
  if (renderMode_ == RenderMode::ScreenSpaceCamera) {
    out = cam->ScreenToWorldPoint({screen.x, screen.y, planeDistance_});
    return true;
  }
  // A world-space canvas: the distance to its plane along the camera's view.
  const Transform* ct = cam->transform();
  const Vector3 forward = ct->rotation() * Vector3{0, 0, 1};
  const Vector3 d = transform()->position() - ct->position();
  // The dot product keeps only the depth along the view. With the camera at the origin looking
  // along +z and the canvas at (3, 0, 10), this gives 10, not the straight-line length of about
  // 10.4.
  const float distance = d.x * forward.x + d.y * forward.y + d.z * forward.z;
  out = cam->ScreenToWorldPoint({screen.x, screen.y, distance});
  return true;
}

void Canvas::OnEnable() {
  registry_ = &LayoutRegistry::Of(world());
  registry_->Add(this);
  // Without a rectangle there is nothing for the UI below to be laid out in.
  if (!transform()->isRect() && !warned_) {
    // Stays set when the canvas is disabled, so enabling it again does not repeat the error.
    warned_ = true;
    world().log().LogError("Canvas on \"" + gameObject()->name() +
                           "\" has no rectTransform; its UI cannot be placed or clicked");
  }
  UpdateScreenPlacement();
}

void Canvas::OnDisable() {
  LayoutRegistry::Of(world()).Remove(this);
  registry_ = nullptr;
}

bool Canvas::StillPlaced(const Placement& now, const RectTransform& rt) const {
  static constexpr Vector2 kCentre{0.5f, 0.5f};
  // The rectangle's current values are checked as well as the inputs, so a change made to it by
  // other code also triggers a new placement.
  return placed_ && placed_->from == now && rt.anchorMin() == kCentre && rt.anchorMax() == kCentre &&
         rt.pivot() == kCentre && rt.sizeDelta() == now.size && rt.localScale() == placed_->localScale &&
         rt.localRotation() == placed_->localRotation && rt.localPosition() == placed_->localPosition;
}

void Canvas::UpdateScreenPlacement() {
  if (renderMode_ == RenderMode::WorldSpace || !HasWorld() || !isRootCanvas()) return;
  RectTransform* rt = RectTransform::Of(transform());
  if (!rt) return;
  const Vector2 screen = world().ScreenSize();
  const float s = scaleFactor();
  Placement now;
  // On a 1920x1080 screen with s = 2 the size is 960x540, and the scale of 2 brings it back to
  // 1920x1080 pixels.
  now.size = screen * (1.0f / s);
  now.position = {screen.x / 2, screen.y / 2, 0};
  now.scale = s;
  if (const Camera* cam = isOverlay() ? nullptr : worldCamera_.Get()) {
    const Transform* ct = cam->transform();
    now.rotation = ct->rotation();
    now.position = ct->position() + now.rotation * Vector3{0, 0, planeDistance_};
    // On a camera's plane one pixel is not one world unit, so the pixel scale is converted for
    // that distance.
    now.scale = s * cam->UnitsPerPixel(planeDistance_);
  }
  now.parent = rt->parent();
  now.parentScale = {1, 1, 1};
  if (now.parent) {
    now.parentPosition = now.parent->position();
    now.parentRotation = now.parent->rotation();
    now.parentScale = now.parent->lossyScale();
  }
  // The canvas and the screen hold still most frames; the moves below are the costly part.
  if (StillPlaced(now, *rt)) return;

  rt->SetAnchorMin({0.5f, 0.5f});
  rt->SetAnchorMax({0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(now.size);
  const Vector3 ps = now.parentScale;
  // Dividing by the parent's scale cancels it: a wanted scale of 2 under a parent scaled by 4
  // becomes 0.5. A parent axis of zero yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  rt->SetLocalScale({div(now.scale, ps.x), div(now.scale, ps.y), div(now.scale, ps.z)});
  rt->SetRotation(now.rotation);
  // As SetPosition does, keeping the local position it asks for.
  const Vector3 local = now.parent ? now.parent->InverseTransformPoint(now.position) : now.position;
  rt->SetLocalPosition(local);
  // Scale and rotation are read back from the rectangle because StillPlaced compares exactly, and
  // the stored values need not equal the ones computed here.
  placed_ = Placed{now, local, rt->localScale(), rt->localRotation()};
}

void Canvas::PlaceAll(World& world) { LayoutRegistry::Of(world).PlaceCanvases(); }

// Fields bind straight to the members, so a loaded scaleFactor is not checked on the way in;
// scaleFactor() tests it on reading.
void Canvas::Register(Registry& r) {
  r.Add<Canvas, Component>("Canvas")
      .Field("renderMode", &Canvas::renderMode_)
      .Field("worldCamera", &Canvas::worldCamera_)
      .Field("planeDistance", &Canvas::planeDistance_)
      .Field("sortingOrder", &Canvas::sortingOrder_)
      .Field("sortingLayerName", &Canvas::sortingLayerName_)
      .Field("scaleFactor", &Canvas::scaleFactor_)
      .Method("set_sortingOrder", &Canvas::SetSortingOrder)
      .Method("set_worldCamera", &Canvas::SetWorldCamera)
      .Method("set_planeDistance", &Canvas::SetPlaneDistance)
      .Method("set_scaleFactor", &Canvas::SetScaleFactor);
}

}  // namespace engine
