#pragma once
// Base of the 2D colliders: a shape in its object's local space (moved by its offset) on
// one physics layer. While enabled on an active object it takes part in the world's 2D
// point and ray tests, following its transform.

#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace engine {

class Registry;

// One convex piece of a collider in local space: a circle, or a polygon of 3 or more points.
struct ColliderShape2D {
  bool circle = false;
  Vector2 center;
  float radius = 0;
  std::vector<Vector2> points;  // counter-clockwise or clockwise, convex
};

class Collider2D : public Component {
 public:
  static void Register(Registry& r);

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o) { offset_ = o; }

  // The collider's pieces in local space, offset included.
  virtual void LocalShapes(std::vector<ColliderShape2D>& out) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  int layer_ = 0;
  Vector2 offset_;
};

}  // namespace engine
