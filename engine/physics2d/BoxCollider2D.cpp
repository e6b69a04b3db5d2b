/*
 * Describes the box to the physics code as one four-point polygon and registers its size as a
 * field.
 */
#include "engine/physics2d/BoxCollider2D.h"

#include <cmath>

#include "engine/reflect/Registry.h"

namespace engine {

void BoxCollider2D::Register(Registry& r) {
  r.Add<BoxCollider2D, Collider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
  const float hx = std::fabs(size_.x) / 2, hy = std::fabs(size_.y) / 2;
  const Vector2 o = offset();
  ColliderShape2D s;
  // Counter-clockwise from the lower left; size (2, -4) at offset (0, 0) starts at (-1, -2).
  s.points = {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}};
  out.push_back(std::move(s));
}

}  // namespace engine
