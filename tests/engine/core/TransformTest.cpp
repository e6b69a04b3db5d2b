/*
 * Checks rotation order, re-parenting and the sizes of anchored rectangles. Sizes are correct as
 * soon as they are read, even deep in a chain after a change far above, while the callback about a
 * changed size waits for the World's next step. The expected values are written as sums that
 * follow the chain from the screen down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformTest, EulerAnglesApplyZThenXThenY) {
  // Z first: (1,0,0) turned 90 about z is (0,1,0); then 90 about x takes it to (0,0,1).
  ExpectNear(Quaternion::Euler(90, 0, 90) * Vector3{1, 0, 0}, {0, 0, 1});
  // Y last: (0,0,1) turned 90 about x is (0,-1,0); y then leaves it.
  ExpectNear(Quaternion::Euler(90, 90, 0) * Vector3{0, 0, 1}, {0, -1, 0});
  // Different angles can describe the same rotation, so the round trip is judged by where it takes
  // a vector and not by comparing angles.
  for (Vector3 e : {Vector3{10, 20, 30}, Vector3{0, 0, 270}, Vector3{45, 300, 5}})
    ExpectNear(Quaternion::Euler(Quaternion::Euler(e).EulerAngles()) * Vector3{1, 2, 3},
               Quaternion::Euler(e) * Vector3{1, 2, 3});
  EXPECT_NEAR(Quaternion::Euler(0, 0, -90).EulerAngles().z, 270, 1e-3) << "angles read back in [0, 360)";
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
  RegisterEngineTypes();
  World world;
  Transform* parent = world.CreateGameObject("p")->transform();
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  Transform* a = world.CreateGameObject("a")->transform();
  a->SetLocalPosition({1, 1, 0});
  // With true the world placement is kept and the local values are recomputed, so the parent's
  // scale of 2 does not show in the world scale.
  a->SetParent(parent, true);
  ExpectNear(a->position(), {1, 1, 0});
  ExpectNear(a->lossyScale(), {1, 1, 1});
  Transform* b = world.CreateGameObject("b")->transform();
  b->SetLocalPosition({1, 0, 0});
  // With false the local values are kept: (1,0,0) is doubled to (2,0,0), turned to (0,2,0) and
  // moved by (10,0,0).
  b->SetParent(parent, false);
  ExpectNear(b->localPosition(), {1, 0, 0});
  ExpectNear(b->position(), {10, 2, 0});  // scaled by 2 and turned 90 degrees
  EXPECT_EQ(parent->childCount(), 2);
  b->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), b);
  parent->SetParent(b);  // would make a cycle: refused
  EXPECT_EQ(parent->parent(), nullptr);
}

class SizeWatcher : public Component {
 public:
  int changes = 0;
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST(TransformTest, RectSizeChangesAreReportedInTheLayoutStep) {
  RegisterEngineTypes();
  World world;
  // The last argument gives the object a RectTransform, which the cast on the next line depends
  // on.
  GameObject* go = world.CreateGameObject("ui", nullptr, true);
  auto* rt = static_cast<RectTransform*>(go->transform());
  auto* w = go->AddComponent<SizeWatcher>();
  world.Step();
  const int first = w->changes;
  EXPECT_EQ(first, 1) << "the first layout reports the size once";
  world.Step();
  EXPECT_EQ(w->changes, first) << "no change, no report";
  rt->SetSizeDelta({300, 40});
  EXPECT_EQ(w->changes, first) << "reported in the frame's layout step, not at once";
  world.Step();
  EXPECT_EQ(w->changes, first + 1);
  // The rectangle is measured from the pivot, here its centre, so it begins at -300/2 and -40/2.
  EXPECT_EQ(rt->rect(), (Rect{-150, -20, 300, 40}));
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  // With the anchors at opposite corners the delta is added to the parent's size, so zero means
  // exactly as large as the screen.
  rt->SetSizeDelta({0, 0});
  world.SetScreenSize({800, 600});
  world.Step();
  EXPECT_EQ(rt->size(), (Vector2{800, 600})) << "a root rect stretches over the screen";
}

TEST(TransformTest, KeptRectanglesFollowEveryChangeAboveThem) {
  RegisterEngineTypes();
  World world;
  world.SetScreenSize({1000, 2000});
  // A chain of stretched rects, each 10 smaller on every side than its parent.
  std::vector<RectTransform*> chain;
  Transform* parent = nullptr;
  for (int i = 0; i < 16; ++i) {
    auto* rt = static_cast<RectTransform*>(world.CreateGameObject("r", parent, true)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-20, -20});
    chain.push_back(rt);
    parent = rt;
  }
  RectTransform* top = chain.front();
  RectTransform* deep = chain.back();
  // Sixteen rects take 20 each, 320 in all.
  EXPECT_EQ(deep->size(), (Vector2{1000 - 320, 2000 - 320}));

  top->SetSizeDelta({-120, -20});
  // The top rect now takes 120 and the other fifteen 20 each, which makes 420. No Step is needed
  // before reading.
  EXPECT_EQ(deep->size(), (Vector2{1000 - 420, 2000 - 320})) << "an ancestor's new size reaches the depths at once";
  chain[8]->SetAnchorMax({0.5f, 1});
  // chain[7] is 1000 - 120 - 7 * 20 = 740 wide. chain[8] spans half of that, 370, and the eight
  // rects from it down take 160, leaving 210.
  EXPECT_NEAR(deep->size().x, (1000 - 120 - 7 * 20) / 2.0f - 8 * 20, 1e-3);
  chain[8]->SetPivot({0, 0});
  EXPECT_EQ(deep->rect().x, -(deep->size().x / 2)) << "a pivot above moves no rect below it";

  // Moved under a fixed-size rect, the lower half of the chain follows its new parent.
  auto* fixed = static_cast<RectTransform*>(world.CreateGameObject("fixed", nullptr, true)->transform());
  fixed->SetSizeDelta({300, 300});
  chain[8]->SetParent(fixed, false);
  // chain[8] keeps its half-width anchor, so it starts from 150 of the 300. The width comes to
  // -10: sizes are not clamped at zero.
  EXPECT_EQ(deep->size(), (Vector2{150 - 7 * 20 - 20, 300 - 8 * 20})) << "re-parented";

  // The screen is read by rects with none above them, which then mark every rect below.
  world.SetScreenSize({500, 1000});
  EXPECT_EQ(top->size(), (Vector2{500 - 120, 1000 - 20}));
  // chain[7] is now the deepest rect still under top, and the new size reaches it without a Step.
  EXPECT_EQ(chain[7]->size(), (Vector2{500 - 120 - 7 * 20, 1000 - 8 * 20}));
}

}  // namespace
