#pragma once
// A rectangle of `size`, centred on the offset.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  static void Register(Registry& r);
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }
  void LocalShapes(std::vector<ColliderShape2D>& out) const override;

 private:
  Vector2 size_{1, 1};
};

}  // namespace engine
