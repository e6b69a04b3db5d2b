/*
 * Applies a mask in two separate ways. For drawing, BeginDraw pushes a clip in target space and
 * EndDraw pops it, with pushed_ telling the second whether the first pushed anything. For the
 * pointer, Shows climbs the parents and tests the point in each enabled mask's local space, so a
 * turned mask is hit by its true shape, not by its drawn bounds.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/TypeMarks.h"

namespace engine {

void RectMask2D::BeginDraw(RenderContext& ctx) {
  pushed_ = false;
  const auto* rt = dynamic_cast<const RectTransform*>(transform());
  if (!rt) return;
  const Rect r = rt->rect();
  const LocalToWorld t(*rt);
  const Vector2 corners[4] = {ctx.ToTarget(t({r.x, r.y, 0})), ctx.ToTarget(t({r.x + r.width, r.y, 0})),
                              ctx.ToTarget(t({r.x, r.y + r.height, 0})),
                              ctx.ToTarget(t({r.x + r.width, r.y + r.height, 0}))};
  // The clip is the smallest upright box around the four corners: a 100 by 100 square turned 45
  // degrees gives one about 141 on a side.
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vector2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  ctx.PushClip({x0, y0, x1 - x0, y1 - y0});
  pushed_ = true;
}

void RectMask2D::EndDraw(RenderContext& ctx) {
  if (pushed_) ctx.PopClip();
  pushed_ = false;
}

bool RectMask2D::Contains(Vector3 worldPoint) const {
  const Transform* t = transform();
  if (!t->isRect()) return true;
  const auto* rt = static_cast<const RectTransform*>(t);
  const Vector3 scale = rt->lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;  // squashed to nothing, it shows nothing
  return rt->rect().Contains(rt->InverseTransformPoint(worldPoint).xy());
}

bool RectMask2D::Shows(const GameObject* go, Vector3 worldPoint) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (TypeMarks::Has(*c, TypeMarks::kRectMask2D)) {
        // The mark was set by a dynamic_cast to this very type, which is what makes the
        // static_cast valid.
        const auto* m = static_cast<const RectMask2D*>(c.get());
        if (m->isActiveAndEnabled() && !m->Contains(worldPoint)) return false;
      }
  return true;
}

void RectMask2D::Register(Registry& r) { r.Add<RectMask2D, Component>("RectMask2D"); }

}  // namespace engine
