/*
 * Places colliders in a real engine world and asks the physics queries what they hit, by point and
 * by ray. Each test builds its own `PhysicsWorld`, adds colliders on chosen layers, then queries
 * through `physics()`. The polygon test needs no world, because it calls the static triangulation
 * directly.
 */
#include <gtest/gtest.h>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

using engine::LayerMask;
using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;

namespace {
// Holds one world with the engine installed. `world` is a data member, so it is already
// constructed when the constructor body registers the types and installs the engine into it.
struct PhysicsWorld {
  PhysicsWorld() {
    engine::RegisterEngineTypes();
    engine::InstallEngine(world);
  }
  template <class C>
  C* Add(const char* name, Vector3 at, int layer) {
    engine::GameObject* go = world.CreateGameObject(name);
    go->transform()->SetPosition(at);
    C* c = go->AddComponent<C>();
    c->SetLayer(layer);
    return c;
  }
  Physics2D& physics() { return Physics2D::Of(world); }
  engine::World world;
};
}  // namespace

TEST(Physics2D, PointTestsFindTheShapeUnderThePointOnTheMaskedLayers) {
  PhysicsWorld w;
  auto* box = w.Add<engine::BoxCollider2D>("Box", {0, 0, 0}, 3);
  // The box is centred on its object, so it reaches 1 either side in x and 0.5 in y: (0.9, 0.4) is
  // inside and (1.1, 0) is not.
  box->SetSize({2, 1});
  auto* circle = w.Add<engine::CircleCollider2D>("Circle", {5, 0, 0}, 4);
  // From the centre (5, 0), the point (5.6, 0.6) has squared distance 0.36 + 0.36 = 0.72, inside
  // the radius of 1; (5.8, 0.8) gives 1.28, outside.
  circle->SetRadius(1);
  // An L: concave, so it is cut into triangles.
  auto* ell = w.Add<engine::PolygonCollider2D>("Ell", {10, 0, 0}, 3);
  // Points are relative to the object at x = 10, so the world point (11.5, 1.5) is (1.5, 1.5)
  // here, in the notch.
  ell->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});

  struct Case {
    Vector2 point;
    LayerMask mask;
    const char* hit;  // null: nothing
  };
  const Case cases[] = {
      {{0.9f, 0.4f}, LayerMask::Everything(), "Box"},
      {{1.1f, 0.0f}, LayerMask::Everything(), nullptr},
      {{0, 0}, LayerMask::Of(4), nullptr},  // the box is on layer 3
      {{5.6f, 0.6f}, LayerMask::Of(4), "Circle"},
      {{5.8f, 0.8f}, LayerMask::Everything(), nullptr},  // inside the circle's square, outside the circle
      {{10.5f, 1.5f}, LayerMask::Of(3), "Ell"},
      {{11.5f, 0.5f}, LayerMask::Of(3), "Ell"},
      {{11.5f, 1.5f}, LayerMask::Everything(), nullptr},  // the L's missing corner
      {{10.5f, 1.5f}, LayerMask{0}, nullptr},
  };
  for (const Case& c : cases) {
    engine::Collider2D* got = w.physics().OverlapPoint(c.point, c.mask);
    if (!c.hit)
      EXPECT_EQ(got, nullptr) << c.point.x << "," << c.point.y;
    else
      EXPECT_TRUE(got && got->gameObject()->name() == c.hit) << c.point.x << "," << c.point.y;
    // A zero-length ray is the same test.
    EXPECT_EQ(w.physics().Raycast(c.point, {0, 0}, 0, c.mask).collider, got);
  }
}

TEST(Physics2D, CollidersFollowTheirObjectsAndLeaveWhenDisabled) {
  PhysicsWorld w;
  auto* box = w.Add<engine::BoxCollider2D>("Box", {0, 0, 0}, 0);
  EXPECT_NE(w.physics().OverlapPoint({0, 0}), nullptr);
  // No `Step` runs between these changes and the queries, so a query must see the new transform
  // and enabled state at once. The box now spans 2 to 4 in x, which leaves the origin free.
  box->transform()->SetPosition({3, 0, 0});
  box->transform()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(w.physics().OverlapPoint({0, 0}), nullptr);
  EXPECT_NE(w.physics().OverlapPoint({3.9f, 0.9f}), nullptr) << "scaled to 2x2";
  box->SetEnabled(false);
  EXPECT_EQ(w.physics().OverlapPoint({3, 0}), nullptr);
  box->SetEnabled(true);
  EXPECT_NE(w.physics().OverlapPoint({3, 0}), nullptr);
  w.world.Destroy(box->gameObject());
  // Destruction is checked only after a step, and `box` must not be used from here on.
  w.world.Step();
  EXPECT_EQ(w.physics().OverlapPoint({3, 0}), nullptr);
  // A missed query could also come from a collider that is still listed but skipped; the count
  // rules that out.
  EXPECT_EQ(w.physics().colliderCount(), 0u);
}

TEST(Physics2D, RaysStopAtTheFirstColliderOfTheMask) {
  PhysicsWorld w;
  w.Add<engine::BoxCollider2D>("Near", {3, 0, 0}, 1);
  w.Add<engine::BoxCollider2D>("Far", {6, 0, 0}, 2);
  auto hit = w.physics().Raycast({0, 0}, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
  // The unit box centred at x = 3 has its near face at 2.5, which is also why a ray of length 2
  // falls short below.
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
  hit = w.physics().Raycast({0, 0}, {1, 0}, 10, LayerMask::Of(2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  EXPECT_FALSE(w.physics().Raycast({0, 0}, {1, 0}, 2, LayerMask::Everything())) << "too short";
  EXPECT_FALSE(w.physics().Raycast({0, 0}, {-1, 0}, 10));
}

TEST(PolygonCollider2D, OutlinesThatCrossThemselvesCoverNothing) {
  // The edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5, 0.5). The next outline is three points on
  // one line, with no area.
  EXPECT_TRUE(engine::PolygonCollider2D::Triangulate({{0, 0}, {1, 1}, {1, 0}, {0, 1}}).empty());
  EXPECT_TRUE(engine::PolygonCollider2D::Triangulate({{0, 0}, {1, 0}, {2, 0}}).empty());
  // A square gives two triangles of three entries each, whichever way its outline winds.
  EXPECT_EQ(engine::PolygonCollider2D::Triangulate({{0, 0}, {0, 1}, {1, 1}, {1, 0}}).size(), 6u) << "clockwise";
}
