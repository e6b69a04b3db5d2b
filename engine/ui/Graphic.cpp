/*
 * Answers where a canvas graphic lies and whether a world point hits it. Raycast takes the point
 * into the rectangle's local space, so rotation and scale are already undone when the bounds are
 * tested, then asks the masks above with the untouched world point. The enclosing canvas is looked
 * up on each call rather than held here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  Transform* t = transform();
  return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const { return Canvas::Enclosing(gameObject()); }

bool Graphic::Raycast(Vector3 worldPoint) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // A rectangle squashed to nothing covers no point (the inverse would send every point to it).
  const Vector3 scale = rt->lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;
  const Vector3 local = rt->InverseTransformPoint(worldPoint);
  // What a mask above hides cannot be hit either.
  return rt->rect().Contains(local.xy()) && RectMask2D::Shows(gameObject(), worldPoint);
}

// u and v are edge vectors measured from origin, not corners, so they carry any rotation and
// scale; Image::Draw builds the fourth corner as origin + u + v.
void Graphic::RectToTarget(const RenderContext& ctx, Rect r, Vector2& origin, Vector2& u, Vector2& v) const {
  const LocalToWorld t(*transform());
  origin = ctx.ToTarget(t({r.x, r.y, 0}));
  u = ctx.ToTarget(t({r.x + r.width, r.y, 0})) - origin;
  v = ctx.ToTarget(t({r.x, r.y + r.height, 0})) - origin;
}

void Graphic::Register(Registry& r) {
  r.Add<Graphic, Component>("Graphic")
      .Field("color", &Graphic::color_)
      .Field("raycastTarget", &Graphic::raycastTarget_)
      .Method("set_color", &Graphic::SetColor)
      .Method("set_raycastTarget", &Graphic::SetRaycastTarget);
}

}  // namespace engine
