/*
 * Describes the circle as one shape in local units and registers its radius as a field.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include <cmath>

#include "engine/reflect/Registry.h"

namespace engine {

void CircleCollider2D::Register(Registry& r) {
  r.Add<CircleCollider2D, Collider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
  ColliderShape2D s;
  s.circle = true;
  s.center = offset();
  // A negative radius counts by its magnitude: -0.5 gives 0.5.
  s.radius = std::fabs(radius_);
  out.push_back(std::move(s));
}

}  // namespace engine
