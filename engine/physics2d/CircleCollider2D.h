#pragma once
// A circle of `radius` around the offset; a non-uniform scale takes the larger axis.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  static void Register(Registry& r);
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  void LocalShapes(std::vector<ColliderShape2D>& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
