/*
 * Checks the pool that component memory comes from: neighbours in creation order, reuse of
 * released slots, and the fallback for large sizes. Padding gives the test components unusual
 * sizes, so the pool's counters can be compared exactly. The second test covers the risk that
 * comes with reuse, a new component at an old address being taken for the old one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Sizes no other component has, so these tests own their size classes.
class Padded : public Component {
 public:
  char pad[712] = {};
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

class Spawner : public Component {
 public:
  char pad[840] = {};
  Component* victim = nullptr;
  Component* spawned = nullptr;
  int updates = 0;
  void Update() override;
};

class Counter : public Component {
 public:
  char pad[840] = {};
  int updates = 0;
  void Update() override { ++updates; }
};

// Destroys before it adds, so the victim's slot is free when the new Counter asks for one.
// Clearing `victim` makes this happen in one frame only.
void Spawner::Update() {
  ++updates;
  if (!victim) return;
  world().DestroyImmediate(victim);
  victim = nullptr;
  spawned = gameObject()->AddComponent<Counter>();
}

TEST(ComponentPoolTest, ComponentsMadeInARowLieTogetherAndReleasedSlotsServeAgainLowestFirst) {
  RegisterEngineTypes();
  // The counters outlive a World, so the checks are relative to this starting value, and the last
  // one expects it back once the World is gone.
  const std::size_t before = ComponentPool::SlotsInUse(sizeof(Padded));
  {
    World world;
    std::vector<Component*> made;
    for (int i = 0; i < 300; ++i) made.push_back(world.CreateGameObject("p")->AddComponent<Padded>());
    EXPECT_EQ(ComponentPool::SlotsInUse(sizeof(Padded)), before + 300);
    // One slot after another, but where a new run of slots begins.
    int jumps = 0;
    for (size_t i = 1; i < made.size(); ++i) {
      // The difference is unsigned: a step to a lower address wraps to a huge number and counts as
      // a jump as well.
      const auto step = Address(made[i]) - Address(made[i - 1]);
      if (step < sizeof(Padded) || step > sizeof(Padded) + 64) ++jumps;
    }
    // Integer division makes the limit 18 jumps among 299 steps.
    EXPECT_LE(jumps, 300 / 16);
    // Take whatever else is ready, then let every third one go, last first.
    std::vector<Component*> filler;
    // With no other slot free, the ones released next are the only ones the pool can hand out
    // again.
    while (ComponentPool::SlotsFree(sizeof(Padded)) > 0)
      filler.push_back(world.CreateGameObject("f")->AddComponent<Padded>());
    std::vector<Component*> gone;
    for (size_t i = made.size(); i-- > 0;)
      if (i % 3 == 1) {
        gone.push_back(made[i]);
        world.DestroyImmediate(made[i]->gameObject());
      }
    EXPECT_EQ(ComponentPool::SlotsInUse(sizeof(Padded)), before + 200 + filler.size());
    // Sorted by address, as the components made next must fill the slots from the lowest up; the
    // comparison checks order too.
    std::sort(gone.begin(), gone.end());
    std::vector<Component*> again;
    for (size_t i = 0; i < gone.size(); ++i) again.push_back(world.CreateGameObject("q")->AddComponent<Padded>());
    EXPECT_EQ(again, gone);
    world.Step();
  }
  EXPECT_EQ(ComponentPool::SlotsInUse(sizeof(Padded)), before);
}

TEST(ComponentPoolTest, AComponentMadeInTheSlotOfOneDestroyedDuringUpdateWaitsForTheNextFrame) {
  RegisterEngineTypes();
  World world;
  GameObject* go = world.CreateGameObject("a");
  auto* spawner = go->AddComponent<Spawner>();
  auto* victim = world.CreateGameObject("b")->AddComponent<Counter>();
  world.Step();
  world.Step();
  ASSERT_EQ(victim->updates, 2);
  const Ref<Counter> handle(victim);
  spawner->victim = victim;
  world.Step();
  // The newcomer reuses the victim's memory but not its place in the frame, and a handle
  // to the victim does not come to point at it.
  ASSERT_NE(spawner->spawned, nullptr);
  // Compares addresses only; the old object is no longer alive at this point.
  EXPECT_EQ(static_cast<Component*>(spawner->spawned), static_cast<Component*>(victim));
  EXPECT_EQ(handle.Get(), nullptr);
  auto* spawned = static_cast<Counter*>(spawner->spawned);
  EXPECT_EQ(spawned->updates, 0);
  world.Step();
  EXPECT_EQ(spawned->updates, 1);
  EXPECT_EQ(spawner->updates, 4);
}

TEST(ComponentPoolTest, SizesItDoesNotServeGoToTheHeap) {
  void* big = ComponentPool::Allocate(ComponentPool::kLargest + 1);
  ASSERT_NE(big, nullptr);
  // An oversized block does not appear in the pool's counts, and its release must be given the
  // same size as its allocation.
  EXPECT_EQ(ComponentPool::SlotsInUse(ComponentPool::kLargest + 1), 0u);
  ComponentPool::Release(big, ComponentPool::kLargest + 1);
  ComponentPool::Release(nullptr, 64);
}

}  // namespace
