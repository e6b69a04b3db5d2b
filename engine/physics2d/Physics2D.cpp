/*
 * Answers point and ray queries with Box2D as a spatial index: gravity is zero, bodies are static
 * and nothing here steps the world. Add and Remove keep the entries, Sync turns local shapes into
 * world-space fixtures, and each fixture's user data leads the callbacks back to its Collider2D.
 * OverlapPoint runs Sync first and Raycast relies on that call, so entries of destroyed colliders
 * are gone before user data is read. Layers are read from the collider at query time, so changing
 * one needs no rebuild.
 */
#include "engine/physics2d/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
b2Vec2 ToB2(Vector3 v) { return {v.x, v.y}; }

// Box2D refuses (asserts on) pieces whose corners nearly coincide or that have no area.
bool UsableTriangleOrPolygon(const std::vector<b2Vec2>& p) {
  if (p.size() < 3 || p.size() > b2_maxPolygonVertices) return false;
  const float weld = 0.5f * b2_linearSlop;
  for (size_t i = 0; i < p.size(); ++i)
    for (size_t j = i + 1; j < p.size(); ++j)
      if (b2DistanceSquared(p[i], p[j]) < weld * weld) return false;
  float area = 0;
  // The sum is twice the signed area; its sign depends on the winding, so only its size is tested.
  for (size_t i = 0; i < p.size(); ++i) area += b2Cross(p[i], p[(i + 1) % p.size()]);
  return std::fabs(area) > 4 * b2_epsilon;
}

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, LayerMask mask) : p_(p), mask_(mask) {}
  bool ReportFixture(b2Fixture* f) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    // Box2D reports fixtures by bounding box, so TestPoint decides on the exact shape. A collider
    // made of several triangles can be pushed more than once.
    if (c && mask_.Contains(c->layer()) && f->TestPoint(p_)) hits.push_back(c);
    return true;
  }
  std::vector<Collider2D*> hits;

 private:
  b2Vec2 p_;
  LayerMask mask_;
};

class ClosestRay : public b2RayCastCallback {
 public:
  explicit ClosestRay(LayerMask mask) : mask_(mask) {}
  // The return value steers Box2D: -1 skips the fixture, a fraction cuts the ray to that length.
  // Fixtures come in no fixed order, and this cutting is what makes the last stored hit the
  // nearest.
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c || !mask_.Contains(c->layer())) return -1;  // ignore and go on
    hit = c;
    at = point;
    n = normal;
    best = fraction;
    return fraction;
  }
  Collider2D* hit = nullptr;
  b2Vec2 at{0, 0}, n{0, 0};
  float best = 1;

 private:
  LayerMask mask_;
};
}  // namespace

struct Physics2D::Entry {
  Ref<Collider2D> collider;
  // Only compared, never dereferenced: Remove can still match the entry by address after
  // `collider` has gone null.
  Collider2D* raw = nullptr;
  uint64_t order = 0;
  b2Body* body = nullptr;
  std::vector<float> built;  // the world-space geometry the body was built from
};

Physics2D::Physics2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {}

Physics2D::~Physics2D() {
  // The b2World owns and frees its bodies.
  bodies_.clear();
}

Physics2D& Physics2D::Of(World& world) {
  if (Physics2D* p = world.TryGet<Physics2D>()) return *p;
  return world.Install<Physics2D>(std::make_unique<Physics2D>());
}

void Physics2D::Add(Collider2D* c) {
  for (auto& e : bodies_)
    if (e->raw == c) return;
  auto e = std::make_unique<Entry>();
  e->collider = Ref<Collider2D>(c);
  e->raw = c;
  // Enabling a collider again gives it a higher order, since Remove dropped its old entry.
  e->order = ++addCount_;
  // The body stays at the origin without rotation, so fixture coordinates are world coordinates.
  // It has no fixtures until Sync.
  b2BodyDef def;
  def.type = b2_staticBody;
  e->body = world_->CreateBody(&def);
  bodies_.push_back(std::move(e));
}

void Physics2D::Remove(Collider2D* c) {
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
    if ((*it)->raw == c) {
      world_->DestroyBody((*it)->body);
      bodies_.erase(it);
      return;
    }
}

void Physics2D::Sync() {
  std::vector<ColliderShape2D> shapes;
  std::vector<float> geometry;
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    Entry& e = **it;
    Collider2D* c = e.collider.Get();
    if (!c) {  // destroyed without being disabled first
      world_->DestroyBody(e.body);
      it = bodies_.erase(it);
      continue;
    }
    ++it;
    shapes.clear();
    geometry.clear();
    c->LocalShapes(shapes);
    const Transform* t = c->transform();
    const Vector3 s = t->lossyScale();
    // A circle stays a circle under uneven scale by taking the larger axis: scale (2, -3) turns
    // radius 0.5 into 1.5.
    const float radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    std::vector<std::vector<b2Vec2>> polys;
    std::vector<std::pair<b2Vec2, float>> circles;
    for (const ColliderShape2D& shape : shapes) {
      if (shape.circle) {
        const b2Vec2 centre = ToB2(t->TransformPoint(Vector3(shape.center.x, shape.center.y, 0)));
        circles.push_back({centre, shape.radius * radiusScale});
        geometry.insert(geometry.end(), {1, centre.x, centre.y, shape.radius * radiusScale});
      } else {
        std::vector<b2Vec2> pts;
        for (const Vector2& p : shape.points) pts.push_back(ToB2(t->TransformPoint(Vector3(p.x, p.y, 0))));
        geometry.push_back(2);
        for (const b2Vec2& p : pts) geometry.insert(geometry.end(), {p.x, p.y});
        polys.push_back(std::move(pts));
      }
    }
    // A collider that has not moved or changed keeps its fixtures. `it` has already advanced, so
    // continuing here cannot stall the loop.
    if (geometry == e.built) continue;
    e.built = geometry;
    while (b2Fixture* f = e.body->GetFixtureList()) e.body->DestroyFixture(f);
    b2FixtureDef fd;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
    for (const auto& [centre, radius] : circles) {
      if (!(radius > 0) || !std::isfinite(radius)) continue;
      b2CircleShape circle;
      circle.m_p = centre;
      circle.m_radius = radius;
      fd.shape = &circle;
      e.body->CreateFixture(&fd);
    }
    for (const auto& pts : polys) {
      if (!UsableTriangleOrPolygon(pts)) continue;
      b2PolygonShape poly;
      poly.Set(pts.data(), static_cast<int32>(pts.size()));
      // Box2D rounds polygon corners by a skin; the tests want the exact outline.
      poly.m_radius = 0;
      fd.shape = &poly;
      e.body->CreateFixture(&fd);
    }
  }
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
  Sync();
  const b2Vec2 p = ToB2(point);
  PointQuery q(p, mask);
  b2AABB box;
  box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
  world_->QueryAABB(&q, box);
  Collider2D* best = nullptr;
  uint64_t bestOrder = 0;
  for (Collider2D* c : q.hits)
    for (auto& e : bodies_)
      if (e->raw == c && e->order >= bestOrder) {
        best = c;
        bestOrder = e->order;
      }
  return best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  RaycastHit2D hit;
  // A Box2D ray does not report a shape that contains its start, so the origin is tested first.
  if (Collider2D* inside = OverlapPoint(origin, mask)) {
    hit.collider = inside;
    hit.point = origin;
    hit.normal = {-direction.x, -direction.y};
    return hit;
  }
  const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
  if (!(len > 0) || !(distance > 0) || !std::isfinite(len)) return hit;
  // Box2D's fractions run from p1 to p2, a length of `reach`. Direction (3, 4) has len 5, so
  // distance 10 puts p2 at (6, 8) from the origin, and a fraction of 0.25 gives hit.distance 2.5.
  // An infinite distance is replaced because p2 must be finite.
  const float reach = std::isfinite(distance) ? distance : 1e6f;
  const b2Vec2 p1 = ToB2(origin);
  const b2Vec2 p2 = p1 + (reach / len) * b2Vec2(direction.x, direction.y);
  ClosestRay ray(mask);
  world_->RayCast(&ray, p1, p2);
  if (!ray.hit) return hit;
  hit.collider = ray.hit;
  hit.point = {ray.at.x, ray.at.y};
  hit.normal = {ray.n.x, ray.n.y};
  hit.distance = ray.best * reach;
  return hit;
}

}  // namespace engine
