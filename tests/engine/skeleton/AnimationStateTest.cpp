// Tracks and entries: replacing, looping, freezing, clearing, emptying with and without
// a mix, and layering tracks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace engine;
using namespace engine::skeletontest;

namespace {

class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentErrors errors;
    data = ReadSkeleton(kArm41, errors);
    ASSERT_TRUE(data);
    skeleton = std::make_unique<Skeleton>(*data);
    state = std::make_unique<AnimationState>(*data);
  }
  // Advances and poses; returns the arm's local rotation.
  float Step(float seconds) {
    state->Update(seconds);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
    return skeleton->bones()[1].rotation;
  }
  std::unique_ptr<SkeletonData> data;
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<AnimationState> state;
};

TEST_F(AnimationStateTest, UnknownNameThrowsAndLeavesTheTrack) {
  auto entry = state->SetAnimation(0, "turn", false);
  EXPECT_THROW(state->SetAnimation(0, "walk", false), std::invalid_argument);
  EXPECT_THROW(state->SetAnimation(-1, "turn", false), std::invalid_argument);
  EXPECT_THROW(state->SetAnimation(AnimationState::kMaxTracks, "turn", false), std::invalid_argument);
  EXPECT_EQ(state->GetCurrent(0), entry);
}

TEST_F(AnimationStateTest, PlaysOnceOrLoops) {
  // "turn": 0 to 90 degrees over 2 s; the animation lasts 2.5 s (its event).
  state->SetAnimation(0, "turn", false);
  EXPECT_NEAR(Step(1), 45, 1e-4);
  EXPECT_NEAR(Step(5), 90, 1e-4);  // held at the end
  EXPECT_TRUE(state->GetCurrent(0)->IsComplete());
  state->SetAnimation(0, "turn", true);
  EXPECT_NEAR(Step(2.5f + 1), 45, 1e-3);  // one pass and a second in
}

TEST_F(AnimationStateTest, OwnTimeScaleFreezesAndResumes) {
  auto entry = state->SetAnimation(0, "turn", false);
  entry->SetTimeScale(0);
  EXPECT_NEAR(Step(1), 0, 1e-5);
  entry->SetTimeScale(1);
  EXPECT_NEAR(Step(1), 45, 1e-4);
  state->SetTimeScale(0.5f);
  EXPECT_NEAR(Step(1), 67.5f, 1e-4);
}

TEST_F(AnimationStateTest, ReplacingRetiresTheOldEntry) {
  auto first = state->SetAnimation(0, "turn", false);
  Step(1);
  auto second = state->SetAnimation(0, "shear", false);
  EXPECT_FALSE(first->IsCurrent());
  EXPECT_TRUE(second->IsCurrent());
  // The arm is no longer turned, nothing keys it now.
  EXPECT_NEAR(Step(0.1f), 0, 1e-5);
  first->SetTimeScale(0);  // a kept handle to a retired entry stays harmless
}

TEST_F(AnimationStateTest, ClearTracksAndEmptyAnimationsGoBackToTheSetupPose) {
  state->SetAnimation(0, "turn", false);
  state->SetAnimation(1, "step", false);
  Step(1);
  state->ClearTracks();
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_NEAR(Step(0.1f), 0, 1e-5);
  EXPECT_EQ(skeleton->bones()[2].rotation, 0);

  state->SetAnimation(0, "turn", false);
  Step(1);
  state->SetEmptyAnimations(0);
  EXPECT_TRUE(state->GetCurrent(0)->IsEmptyAnimation());
  EXPECT_NEAR(Step(0), 0, 1e-5);
}

TEST_F(AnimationStateTest, EmptyAnimationWithAMixFadesOut) {
  state->SetAnimation(0, "turn", true);
  Step(1);  // 45 degrees
  state->SetEmptyAnimation(0, 1.0f);
  // Half-way through the mix the old entry is at 1.5 s (67.5 degrees), weighted a half.
  EXPECT_NEAR(Step(0.5f), 33.75f, 1e-3);
  EXPECT_NEAR(Step(0.5f), 0, 1e-5);
}

TEST_F(AnimationStateTest, MixBetweenAnimationsBlendsWhatBothKey) {
  data->animations().emplace_back("hold");
  Animation& hold = data->animations().back();
  CurveTimeline rotate(CurveTimeline::Kind::Rotate, 1, 1);
  const float ten = 10;
  rotate.AddKey(0, &ten);
  hold.curves().push_back(rotate);
  hold.SetDuration(1);
  state->SetAnimation(0, "turn", false);
  Step(1);  // 45
  auto entry = state->SetAnimation(0, "hold", false);
  entry->SetMixDuration(1);
  // Half-way through the mix: half-way from turn at 1.5 s (67.5) to hold's 10.
  EXPECT_NEAR(Step(0.5f), 67.5f + (10 - 67.5f) * 0.5f, 1e-3);
  EXPECT_NEAR(Step(0.5f), 10, 1e-5);
}

TEST_F(AnimationStateTest, HigherTracksPoseOverLowerOnes) {
  state->SetAnimation(0, "turn", false);
  state->SetAnimation(2, "step", false);
  Step(1);
  EXPECT_NEAR(skeleton->bones()[1].rotation, 45, 1e-4);  // track 0 keys the arm
  EXPECT_NEAR(skeleton->bones()[2].rotation, 90, 1e-4);  // track 2 the hand
  EXPECT_EQ(state->trackCount(), 3u);
  EXPECT_EQ(state->GetCurrent(1), nullptr);
}

}  // namespace
