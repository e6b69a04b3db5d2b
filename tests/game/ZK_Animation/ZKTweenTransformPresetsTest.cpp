// Rules of the presets that move, turn and scale transforms.

#include <gtest/gtest.h>

#include <cmath>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/tween/TweenEngine.h"
#include "game/GameTypes.h"
#include "game/ZK_Animation/Presets/ZKTweenMoveToTarget.h"
#include "game/ZK_Animation/Presets/ZKTweenRotation.h"
#include "game/ZK_Animation/Presets/ZKTweenScale.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using namespace ZK_Animation;

namespace {

class ZKTweenTransformPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    mover = world.CreateGameObject("mover")->transform();
    goal = world.CreateGameObject("goal")->transform();
    // The preset sits on a third object, so the goal can be destroyed without taking the preset or
    // the mover along.
    moveTo = world.CreateGameObject("anim")->AddComponent<ZKTweenMoveToTarget>();
    moveTo->move = mover;
    moveTo->target = goal;
  }
  HeadlessWorld world;
  Transform* mover = nullptr;
  Transform* goal = nullptr;
  ZKTweenMoveToTarget* moveTo = nullptr;
};

TEST_F(ZKTweenTransformPresetsTest, MoveHeadsForWhereTheTargetWasThenSnapsToWhereItIs) {
  goal->SetPosition({10, 0, 0});
  moveTo->animDuration = 0.5f;
  moveTo->ease = Ease::Linear;
  moveTo->Play(nullptr);
  world.AdvanceSeconds(0.2);
  goal->SetPosition({20, 4, 0});
  // At 0.45 s of 0.5 s a linear move to the sampled x of 10 has reached 9. Heading for the new
  // goal would give a larger x and a y above 0.
  world.AdvanceSeconds(0.25);
  EXPECT_NEAR(mover->position().x, 9, 0.2f) << "still heading for the position sampled at play time";
  EXPECT_EQ(mover->position().y, 0.0f);
  // Completion reads the goal's position again, so the mover jumps from about (10, 0, 0) to (20,
  // 4, 0).
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(mover->position(), (Vector3{20, 4, 0}));
}

TEST_F(ZKTweenTransformPresetsTest, KillZFlattensDepthOnlyAtCompletion) {
  goal->SetPosition({1, 2, 5});
  moveTo->killZ = true;
  moveTo->Play(nullptr);  // no time: immediate path keeps all three coordinates
  EXPECT_EQ(mover->position(), (Vector3{1, 2, 5}));

  // The immediate play left the mover at depth 5; back at the origin, it can show depth growing
  // during the timed move.
  mover->SetPosition({0, 0, 0});
  moveTo->animDuration = 0.3f;
  moveTo->Play(nullptr);
  world.AdvanceSeconds(0.2);
  EXPECT_GT(mover->position().z, 0.0f);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(mover->position(), (Vector3{1, 2, 0}));
}

TEST_F(ZKTweenTransformPresetsTest, MoveWithTargetGoneMeanwhileStaysAtTheSampledPosition) {
  goal->SetPosition({3, 0, 0});
  moveTo->animDuration = 0.3f;
  int done = 0;
  moveTo->Play([&] { ++done; });
  // The goal goes before any time has passed, so the end point must have been stored by Play.
  // Completion has no goal to read again, yet still calls back.
  world.Destroy(goal->gameObject());
  world.AdvanceSeconds(0.4);
  EXPECT_EQ(mover->position(), (Vector3{3, 0, 0}));
  EXPECT_EQ(done, 1);
}

TEST_F(ZKTweenTransformPresetsTest, RotationWritesWorldRotationUnderATurnedParent) {
  Transform* parent = world.CreateGameObject("parent")->transform();
  parent->SetRotation(Quaternion::Euler(0, 0, 45));
  Transform* child = world.CreateGameObject("child", parent)->transform();
  auto* turn = world.CreateGameObject("anim")->AddComponent<ZKTweenRotation>();
  turn->targetRotation = child;
  // A world angle of 90 under a parent turned by 45 leaves a local angle of 45. Written as a local
  // rotation, the same value would give 135 in the world.
  turn->rotationValue = {0, 0, 90};
  turn->animDuration = 0.3f;
  turn->Play(nullptr);
  world.AdvanceSeconds(0.4);
  EXPECT_LT(Quaternion::Angle(child->rotation(), Quaternion::Euler(0, 0, 90)), 1e-3f);
  EXPECT_NEAR(child->localEulerAngles().z, 45, 1e-3f);
}

TEST_F(ZKTweenTransformPresetsTest, RotationTakesTheShortWayRound) {
  Transform* t = world.CreateGameObject("wheel")->transform();
  t->SetRotation(Quaternion::Euler(0, 0, 350));
  auto* turn = world.CreateGameObject("anim")->AddComponent<ZKTweenRotation>();
  turn->targetRotation = t;
  turn->rotationValue = {0, 0, 10};
  // Linear makes half the time half the angle: 350 + 10 = 360, the identity. OutQuad would be at
  // 350 + 15, about 5 degrees off and beyond the limit of 1.
  turn->ease = Ease::Linear;
  turn->animDuration = 1;
  turn->Play(nullptr);
  world.AdvanceSeconds(0.5);
  // Halfway through a 20 degree turn across zero, not a 340 degree one the long way.
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Identity()), 1.0f);
}

TEST_F(ZKTweenTransformPresetsTest, ScaleAppliesTheAuthoredEase) {
  struct Case {
    Ease ease;
    float expectedAtHalf;  // for a scale going 1 -> 3
  };
  // The scale covers a distance of 2, so the value at half time is 1 + 2 * curve: 0.5 gives 2 for
  // Linear, 0.75 gives 2.5 for OutQuad and 0.25 gives 1.5 for InQuad.
  const Case cases[] = {
      {Ease::Linear, 2.0f}, {Ease::Unset, 2.5f} /* the library default, OutQuad */, {Ease::InQuad, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    HeadlessWorld w;
    Transform* t = w.CreateGameObject("box")->transform();
    auto* s = w.CreateGameObject("anim")->AddComponent<ZKTweenScale>();
    s->targetScale = t;
    s->valueScale = {3, 3, 3};
    s->ease = c.ease;
    s->animDuration = 1;
    s->Play(nullptr);
    w.AdvanceSeconds(0.5);
    // The expected values lie 0.5 apart, so a tolerance of 0.05 cannot take one curve for another.
    EXPECT_NEAR(t->localScale().x, c.expectedAtHalf, 0.05f);
  }
}

}  // namespace
