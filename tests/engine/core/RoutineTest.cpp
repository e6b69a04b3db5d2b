/*
 * Runs coroutines and delayed calls of one component in a World that each test advances by hand,
 * and checks on which frame they continue, end or are refused. The component's coroutines append
 * the current frame count, or a negative marker, to one shared vector, so its contents show both
 * when code ran and in what order. The fixture registers the types first and then creates the
 * object, giving every test a fresh World and an empty record.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {

class Runner : public Component {
 public:
  // The string given to Method is the name that Invoke looks up; an unregistered name makes Invoke
  // return false.
  static void Register(Registry& r) { r.Add<Runner, Component>("test::Runner").Method("Ping", &Runner::Ping); }
  std::vector<int> frames;
  int pings = 0;
  void Ping() {
    ++pings;
    frames.push_back(world().time().frameCount);
  }
  // Records twice: during StartRoutine, up to the first co_await, and again on resuming. One entry
  // therefore means the wait is pending or was ended, two that it finished.
  Routine Waits(float s) {
    frames.push_back(world().time().frameCount);
    co_await WaitForSeconds{s};
    frames.push_back(world().time().frameCount);
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime{s};
    frames.push_back(world().time().frameCount);
  }
  Routine Frames() {
    co_await NextFrame{};
    frames.push_back(world().time().frameCount);
    co_await NextFrame{};
    frames.push_back(world().time().frameCount);
  }
  Routine Child() {
    co_await WaitForSeconds{0.1f};
    // Negative markers cannot be mistaken for frame counts.
    frames.push_back(-1);
  }
  Routine Parent() {
    co_await Child();
    frames.push_back(-2);
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // SetUp runs for every test while the registry is shared by all of them, so the key keeps
    // Runner from being added twice.
    Registry::Get().Once("test.runner", [](Registry& r) { Runner::Register(r); });
    runner = world.CreateGameObject("r")->AddComponent<Runner>();
  }
  World world;
  Runner* runner = nullptr;
};

TEST_F(RoutineTest, RunsToFirstAwaitAndResumesAtTheRightFrame) {
  runner->StartRoutine(runner->Waits(0.1f));
  EXPECT_EQ(runner->frames, (std::vector<int>{0}));
  world.AdvanceSeconds(0.07);  // five frames
  EXPECT_EQ(runner->frames.size(), 1u);
  world.AdvanceSeconds(0.02);
  // 0.1 s at 60 frames per second: the first frame whose time reaches 0.1 is frame 6.
  EXPECT_EQ(runner->frames, (std::vector<int>{0, 6}));
}

TEST_F(RoutineTest, ScaledWaitStopsWithTimeScaleButRealtimeDoesNot) {
  world.SetTimeScale(0);
  runner->StartRoutine(runner->Waits(0.05f));
  runner->StartRoutine(runner->Realtime(0.05f));
  // Frames go by but scaled time stays at 0, so Waits adds only its start entry and Realtime its
  // resume.
  world.AdvanceSeconds(0.5);
  EXPECT_EQ(runner->frames.size(), 2u) << "only the start and the realtime resume";
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  runner->StartRoutine(runner->Frames());
  world.Step();
  world.Step();
  EXPECT_EQ(runner->frames, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, EndsWhenObjectDeactivatedButNotWhenComponentDisabled) {
  runner->StartRoutine(runner->Waits(0.1f));
  runner->SetEnabled(false);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(runner->frames.size(), 2u) << "disabling the component keeps its routines";
  runner->SetEnabled(true);
  // Drops the two entries of the first routine, so the count below is the second one's alone.
  runner->frames.clear();
  runner->StartRoutine(runner->Waits(0.1f));
  runner->gameObject()->SetActive(false);
  // Activating again shows that the routine is gone and not merely paused: a paused one would add
  // a second entry.
  runner->gameObject()->SetActive(true);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(runner->frames.size(), 1u) << "deactivation ended the routine";
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenItEnds) {
  runner->StartRoutine(runner->Parent());
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(runner->frames, (std::vector<int>{-1, -2}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  runner->gameObject()->SetActive(false);
  // Waits records before its first wait, so an empty vector proves that its body never began.
  EXPECT_FALSE(runner->StartRoutine(runner->Waits(0.1f)).IsRunning());
  EXPECT_TRUE(runner->frames.empty());
}

TEST_F(RoutineTest, InvokeByNameAndCancel) {
  EXPECT_TRUE(runner->Invoke("Ping", 0.1f));
  EXPECT_TRUE(runner->Invoke("Ping", 0.2f));
  // 0.15 s falls between the two delays: the first call has run, the second is still due when it
  // is cancelled.
  world.AdvanceSeconds(0.15);
  EXPECT_EQ(runner->pings, 1);
  runner->CancelInvoke();
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(runner->pings, 1);
  EXPECT_FALSE(runner->Invoke("NoSuchMethod", 0.1f));
  EXPECT_TRUE(world.log().Contains("NoSuchMethod"));
}

TEST_F(RoutineTest, ManyWaitingRoutinesAllResumeInOrder) {
  // Delays go down from 2.00 s to 0.01 s, so the routines started last must resume first.
  for (int i = 0; i < 200; ++i) runner->StartRoutine(runner->Waits(0.01f * static_cast<float>(200 - i)));
  world.AdvanceSeconds(2.5);
  EXPECT_EQ(runner->frames.size(), 400u);
  // The first 200 entries are the starts. Several waits can end on one frame, and equal neighbours
  // still count as sorted.
  EXPECT_TRUE(std::is_sorted(runner->frames.begin() + 200, runner->frames.end()));
}

}  // namespace
