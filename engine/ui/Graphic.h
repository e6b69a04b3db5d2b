#pragma once
// Base of everything drawn on a canvas: a tint colour and whether the pointer can hit it.
// A graphic covers its object's rectangle and draws itself (Draw, from ICanvasDrawable),
// in hierarchy order, faded by the canvas groups above it.

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/render/ICanvasDrawable.h"

namespace engine {

class Registry;
class RectTransform;
class Canvas;

class Graphic : public Component, public ICanvasDrawable {
 public:
  static void Register(Registry& r);

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // What a control's state lays over the colour (a disabled button's grey); tweens and
  // authored colour changes keep working beneath it.
  void SetStateTint(Color c) { stateTint_ = c; }
  Color stateTint() const { return stateTint_; }
  // The colour it is drawn in: its own times the state's tint.
  Color drawColor() const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b, color_.a * stateTint_.a};
  }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas on this object or above it; null outside any canvas.
  Canvas* canvas() const;
  // Whether a world point on the canvas plane lies on this graphic.
  virtual bool Raycast(Vector3 worldPoint) const;

  // The corners of a local rectangle of this graphic in target pixels: lower-left, and the
  // bottom and left edges leaving it.
  void RectToTarget(const RenderContext& ctx, Rect local, Vector2& origin, Vector2& u, Vector2& v) const;

 protected:
  Graphic() = default;

 private:
  Color color_;
  Color stateTint_;
  bool raycastTarget_ = true;
};

}  // namespace engine
