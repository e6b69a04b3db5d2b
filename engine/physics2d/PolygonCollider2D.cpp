/*
 * Turns an outline that may be concave into the convex pieces ColliderShape2D requires.
 * LocalShapes moves the points by the offset, Triangulate cuts them into index triples, and each
 * triple becomes one shape appended to `out`.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"

namespace engine {

namespace {
// Twice the signed area of o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Needs a, b, c counter-clockwise. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

void PolygonCollider2D::Register(Registry& r) {
  r.Add<PolygonCollider2D, Collider2D>("PolygonCollider2D").Field("points", &PolygonCollider2D::points_);
}

std::vector<int> PolygonCollider2D::Triangulate(const std::vector<Vector2>& points) {
  std::vector<int> out;
  const float area = SignedArea(points);
  if (points.size() < 3 || std::fabs(area) <= 1e-9f) return out;
  // Work counter-clockwise.
  std::vector<int> ring;
  // The ring holds indices, so the triples refer to the caller's order even after the reversal.
  for (size_t i = 0; i < points.size(); ++i) ring.push_back(static_cast<int>(i));
  if (area < 0) std::reverse(ring.begin(), ring.end());
  size_t guard = 0;
  while (ring.size() > 3) {
    bool clipped = false;
    for (size_t i = 0; i < ring.size(); ++i) {
      const int ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i], ic = ring[(i + 1) % ring.size()];
      const Vector2 a = points[ia], b = points[ib], c = points[ic];
      if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (int j : ring)
        if (j != ia && j != ib && j != ic && InTriangle(points[j], a, b, c)) {
          empty = false;
          break;
        }
      if (!empty) continue;
      // Each cut removes one corner. A counter-clockwise unit square 0, 1, 2, 3 first gives (3, 0,
      // 1), leaving 1, 2, 3 as the last triangle.
      out.insert(out.end(), {ia, ib, ic});
      ring.erase(ring.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    // No ear left: the outline crosses itself.
    if (!clipped || ++guard > points.size() * points.size()) return {};
  }
  // A flat remainder is dropped, as it covers no area.
  if (Cross(points[ring[0]], points[ring[1]], points[ring[2]]) > 0) out.insert(out.end(), {ring[0], ring[1], ring[2]});
  return out;
}

void PolygonCollider2D::LocalShapes(std::vector<ColliderShape2D>& out) const {
  std::vector<Vector2> moved;
  for (const Vector2& p : points_) moved.push_back({p.x + offset().x, p.y + offset().y});
  const std::vector<int> tris = Triangulate(moved);
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    ColliderShape2D s;
    s.points = {moved[tris[i]], moved[tris[i + 1]], moved[tris[i + 2]]};
    out.push_back(std::move(s));
  }
}

}  // namespace engine
