#pragma once
// Clips everything drawn below its object to the object's rectangle, and lets the pointer
// reach only what shows (scroll views). Masks nest: what is inside two shows only where
// both overlap. A turned rectangle clips to its upright bounds.

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/ICanvasDrawable.h"

namespace engine {

class Registry;
class GameObject;

class RectMask2D : public Component, public ICanvasDrawable {
 public:
  static void Register(Registry& r);

  void BeginDraw(RenderContext& ctx) override;
  void EndDraw(RenderContext& ctx) override;

  // Whether a world point lies inside this mask's rectangle (a mask without one hides nothing).
  bool Contains(Vector3 worldPoint) const;
  // Whether every enabled mask on `go` and above it lets the world point through.
  static bool Shows(const GameObject* go, Vector3 worldPoint);

 private:
  bool pushed_ = false;
};

}  // namespace engine
