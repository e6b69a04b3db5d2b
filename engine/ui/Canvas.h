#pragma once
// The root of a UI tree. A screen-space canvas places its own rectangle over the whole
// screen every frame: its size is the screen in reference units (the canvas scaler's
// scale factor), its scale turns those units back into screen pixels.
//
// An overlay canvas lives in screen-pixel space: its world units are screen pixels with
// the origin at the lower-left corner. A canvas rendered by a camera lies on the plane
// planeDistance in front of that camera, in the camera's world units; without a camera
// it behaves as an overlay. A world-space canvas keeps its authored placement.

#include <optional>
#include <string>
#include <utility>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Camera.h"
#include "engine/render/IDrawRoot.h"

namespace engine {

class Registry;
class GameObject;
class LayoutRegistry;
class RectTransform;
class World;

class Canvas : public Component, public IDrawRoot {
 public:
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  static void Register(Registry& r);

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode m) { renderMode_ = m; }
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Camera* c) { worldCamera_ = Ref<Camera>(c); }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

  // Reference units to screen pixels: the canvas scaler's factor when one is enabled on
  // this object, else the authored scaleFactor.
  float scaleFactor() const;
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  float referencePixelsPerUnit() const;

  // Drawn over everything in screen pixels (an overlay, or a camera canvas without camera).
  bool isOverlay() const;
  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The nearest enabled canvas on `go` or above it.
  static Canvas* Enclosing(const GameObject* go);

  // The camera that shows this canvas: none for an overlay; for a world-space canvas the
  // world camera or else the main camera.
  Camera* viewCamera() const;
  // The point on this canvas's plane under a screen position; false when no camera sees
  // the canvas.
  bool ScreenToCanvasPoint(Vector2 screenPixels, Vector3& world) const;
  // Covers the screen (root screen-space canvases only); runs on enable and every frame.
  void UpdateScreenPlacement();
  // The same for every active canvas of a world (kept in its layout registry).
  static void PlaceAll(World& world);

  void OnEnable() override;
  void OnDisable() override;

  // How the renderer sees a root canvas.
  bool IsDrawRoot() const override { return isRootCanvas(); }
  void PrepareDraw() override { UpdateScreenPlacement(); }
  bool DrawsOverlay() const override { return isOverlay(); }
  Camera* DrawCamera() const override { return viewCamera(); }
  int DrawOrder() const override { return sortingOrder(); }

 private:
  // The world's layout registry: kept while enabled, looked up otherwise.
  const LayoutRegistry* Layouts() const;
  static Canvas* Enclosing(const LayoutRegistry* layouts, const GameObject* go);

  // What the last placement worked from and left on the rectangle. While all of it holds,
  // placing again would write the very same values, so it is skipped.
  struct Placement {
    const Transform* parent = nullptr;
    Vector3 parentPosition, parentScale;
    Quaternion parentRotation;
    Vector2 size;
    Vector3 position;
    Quaternion rotation;
    float scale = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
  };
  struct Placed {
    Placement from;
    Vector3 localPosition, localScale;
    Quaternion localRotation;
  };
  bool StillPlaced(const Placement& now, const RectTransform& rt) const;

  std::optional<Placed> placed_;
  LayoutRegistry* registry_ = nullptr;
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100;
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
  float scaleFactor_ = 1;
  bool warned_ = false;
};

template <>
struct EnumNames<Canvas::RenderMode> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, Canvas::RenderMode> names[] = {
      {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay},
      {"ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera},
      {"WorldSpace", Canvas::RenderMode::WorldSpace}};
};

}  // namespace engine
