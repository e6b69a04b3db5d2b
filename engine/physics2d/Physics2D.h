#pragma once
// The 2D physics of one world: a Box2D world holding a static body per enabled collider,
// for point and ray tests restricted to a layer mask. Bodies follow their transforms:
// each test first rebuilds the bodies whose shape or placement changed.

#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/RaycastHit2D.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class World;

class Physics2D {
 public:
  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The physics of a world, made on first use.
  static Physics2D& Of(World& world);

  void Add(Collider2D* c);
  void Remove(Collider2D* c);

  // A collider on a layer of `mask` that covers `point`, or null; the most recently
  // enabled one when several do.
  Collider2D* OverlapPoint(Vector2 point, LayerMask mask = LayerMask::Everything());
  // The first collider on a layer of `mask` along the ray from `origin`. A collider
  // that covers the origin is hit there at distance 0; a zero direction or distance
  // tests the origin only.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask = LayerMask::Everything());

  size_t colliderCount() const { return bodies_.size(); }

 private:
  struct Entry;
  void Sync();

  std::unique_ptr<b2World> world_;
  std::vector<std::unique_ptr<Entry>> bodies_;
  uint64_t addCount_ = 0;
};

}  // namespace engine
