#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <thread>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/RoutineFrames.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

int gSink = 0;

// Frames of a size no other routine of the suite has, so the test owns their class.
class Holder : public Component {
 public:
  Routine Hold() {
    std::array<char, 600> pad{};
    pad[gSink % 600] = 1;
    co_await WaitForSeconds{1e6f};
    gSink += pad[0];
  }
};

// The size class a routine's frame falls in: the one whose kept count grows by one when
// such a routine is made and dropped unstarted.
std::size_t FrameClassOf(const std::function<Routine()>& make) {
  std::vector<std::size_t> before;
  for (std::size_t size = RoutineFrames::kGranule; size <= RoutineFrames::kLargest; size += RoutineFrames::kGranule)
    before.push_back(RoutineFrames::Kept(size));
  make() = Routine();
  for (std::size_t i = 0; i < before.size(); ++i)
    if (RoutineFrames::Kept((i + 1) * RoutineFrames::kGranule) == before[i] + 1)
      return (i + 1) * RoutineFrames::kGranule;
  return 0;
}

TEST(RoutineFramesTest, FramesOfEndedRoutinesServeTheNextOnesOfTheirClass) {
  RegisterEngineTypes();
  World world;
  auto* holder = world.CreateGameObject("h")->AddComponent<Holder>();
  std::vector<RoutineHandle> first;
  for (int i = 0; i < 40; ++i) first.push_back(holder->StartRoutine(holder->Hold()));
  ASSERT_TRUE(first.back().IsRunning());
  const std::size_t frameClass = FrameClassOf([&] { return holder->Hold(); });
  ASSERT_GT(frameClass, 600u);
  const std::size_t kept = RoutineFrames::Kept(frameClass);
  holder->StopAllRoutines();
  EXPECT_EQ(RoutineFrames::Kept(frameClass), kept + 40);
  for (int i = 0; i < 40; ++i) holder->StartRoutine(holder->Hold());
  EXPECT_EQ(RoutineFrames::Kept(frameClass), kept) << "the new routines took the kept frames";
  world.Step();
}

TEST(RoutineFramesTest, AFrameFreedOnAnotherThreadJoinsThatThreadsCacheWhichEndsWithIt) {
  void* made = RoutineFrames::Allocate(200);
  std::size_t keptThere = 0;
  std::thread([&] {
    RoutineFrames::Release(made, 200);
    keptThere = RoutineFrames::Kept(200);
    void* again = RoutineFrames::Allocate(195);  // same class
    EXPECT_EQ(again, made);
    RoutineFrames::Release(again, 195);
  }).join();  // the thread's cache frees the frame; the leak checker would see it otherwise
  EXPECT_EQ(keptThere, 1u);
}

TEST(RoutineFramesTest, SizesItDoesNotKeepGoToTheHeap) {
  void* big = RoutineFrames::Allocate(RoutineFrames::kLargest + 1);
  ASSERT_NE(big, nullptr);
  RoutineFrames::Release(big, RoutineFrames::kLargest + 1);
  EXPECT_EQ(RoutineFrames::Kept(RoutineFrames::kLargest + 1), 0u);
  RoutineFrames::Release(nullptr, 64);
}

}  // namespace
