#pragma once
// A simple polygon (convex or not) through `points`, moved by the offset. Concave
// outlines are cut into triangles; an outline that crosses itself or has fewer than three
// distinct corners covers nothing.

#include "engine/physics2d/Collider2D.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
 public:
  static void Register(Registry& r);
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> p) { points_ = std::move(p); }
  void LocalShapes(std::vector<ColliderShape2D>& out) const override;

  // Ear-clipping of a simple polygon into triangles (as index triples); empty when the
  // outline cannot be cut (crossing edges, no area).
  static std::vector<int> Triangulate(const std::vector<Vector2>& points);

 private:
  std::vector<Vector2> points_;
};

}  // namespace engine
