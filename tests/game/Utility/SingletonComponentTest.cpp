/*
 * Checks that a singleton component keeps its first instance, removes the whole object of a later
 * one and is forgotten with its world, then checks the logger and delayed calls. Every test makes
 * its own World, and the static accessors find it without being handed it. Removal and delayed
 * calls take effect as the world steps, so the tests act, step and then look.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SingletonComponent/CoroutineUtility.h"
#include "game/Utility/SingletonComponent/SingletonComponent.h"

namespace {

// The class passes itself as template argument, so its instance is kept apart from that of other
// singleton types.
class Service : public SingletonComponent<Service> {};
class Extra : public engine::Component {};

TEST(SingletonComponentTest, FirstRegistersSecondDestroysItsWholeObject) {
  engine::World world;
  EXPECT_EQ(Service::InstanceOrNull(), nullptr);
  auto* first = world.CreateGameObject("A")->AddComponent<Service>();
  engine::GameObject* second = world.CreateGameObject("B");
  second->AddComponent<Extra>();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<engine::GameObject> secondRef(second);
  second->AddComponent<Service>();
  world.Step();
  EXPECT_EQ(Service::Instance(), first);
  EXPECT_FALSE(secondRef) << "the later object goes whole, other components included";
  world.Destroy(first->gameObject());
  world.Step();
  // With its holder destroyed there is no instance, and asking for one does not create it.
  EXPECT_EQ(Service::Instance(), nullptr);
}

// Counts what the engine calls on them, by object name (a destroyed one is gone).
std::map<std::string, int> calls;
class CountingService : public SingletonComponent<CountingService> {
 public:
  void OnEnable() override { ++calls[gameObject()->name()]; }
  void Start() override { ++calls[gameObject()->name()]; }
  void Update() override { ++calls[gameObject()->name()]; }
};
class CountingExtra : public engine::Component {
 public:
  void Start() override { ++calls[gameObject()->name()]; }
  void Update() override { ++calls[gameObject()->name()]; }
};

TEST(SingletonComponentTest, ADuplicateDoesNothingBeforeItGoes) {
  calls.clear();
  engine::World world;
  auto* first = world.CreateGameObject("A")->AddComponent<CountingService>();
  // One comes alive whole, its components in order (as a start-up hook's template
  // clone does), one component by component.
  engine::GameObject* whole = world.CreateGameObject("Whole");
  // Switched off while it is put together, so both components come alive together at
  // SetActive(true).
  whole->SetActive(false);
  whole->AddComponent<CountingService>();
  whole->AddComponent<CountingExtra>();
  whole->SetActive(true);
  // Active from the start, so its first component is a duplicate as soon as it is added, and the
  // second joins an object that is already due to go.
  engine::GameObject* built = world.CreateGameObject("Built");
  built->AddComponent<CountingService>();
  built->AddComponent<CountingExtra>();
  engine::Ref<engine::GameObject> wholeRef(whole), builtRef(built);
  world.Step();
  world.Step();
  // Reading a missing name from the map adds it with 0, so an object that was never called passes.
  EXPECT_EQ(calls["Whole"], 0) << "no OnEnable, Start or Update";
  EXPECT_EQ(calls["Built"], 0);
  EXPECT_FALSE(wholeRef);
  EXPECT_FALSE(builtRef);
  EXPECT_EQ(CountingService::Instance(), first);
  EXPECT_EQ(calls["A"], 4) << "the instance itself: OnEnable, Start, two Updates";
}

TEST(SingletonComponentTest, EachWorldStartsWithoutInstance) {
  {
    engine::World w;
    w.CreateGameObject("A")->AddComponent<Service>();
    EXPECT_NE(Service::InstanceOrNull(), nullptr);
  }
  // The first world ended with its instance still in place, so nothing but the end of that world
  // could have cleared it.
  engine::World fresh;
  EXPECT_EQ(Service::InstanceOrNull(), nullptr);
}

TEST(GameLoggerTest, SilentUnlessDevLogAndColourMarkup) {
  engine::World world;
  GameLogger::Log("hidden ", 1);
  EXPECT_TRUE(world.log().lines().empty());
  GameLogger::SetEnabled(true);
  // The arguments are joined with nothing between them; the spaces in the result are part of the
  // arguments.
  GameLogger::Log("shown ", 1, " ", 2.5f);
  EXPECT_TRUE(world.log().Contains("shown 1 2.5"));
  // Colours are written as red, green, blue and alpha in two hex digits each, so an alpha of 1
  // becomes 255, or FF.
  EXPECT_EQ(GameLogger::SetLogColor("Hi", ColorLogger::Rede60000()), "<color=#E60000FF>Hi</color>");
  EXPECT_EQ(GameLogger::SetLogColor("Hi", engine::Color(1, 1, 1, 1)), "<color=#FFFFFFFF>Hi</color>");
  EXPECT_EQ(ColorLogger::Cyan0073e6(), engine::Color(0, 115 / 255.0f, 180 / 255.0f, 1));
}

TEST(CoroutineUtilityTest, ScheduleNeverRunsInsideTheCallAndStopScheduleStopsEverything) {
  engine::World world;
  auto* c = world.CreateGameObject("C")->AddComponent<Extra>();
  int runs = 0;
  // Even with a delay of 0 the call waits for the next step, so code after Schedule runs first.
  CoroutineUtility::Schedule(c, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(CoroutineUtility::behaviour(), c);
  world.Step();
  EXPECT_EQ(runs, 1);
  CoroutineUtility::Schedule(c, 0.5f, [&] { ++runs; });
  CoroutineUtility::StopSchedule(c);
  // Runs well past the 0.5 seconds, so a call that had survived StopSchedule would have been
  // counted.
  world.AdvanceSeconds(1);
  EXPECT_EQ(runs, 1);
  c->gameObject()->SetActive(false);
  CoroutineUtility::Schedule(c, 0, [&] { ++runs; });
  // Switching the object on again does not bring the call back: it was dropped, not put off.
  c->gameObject()->SetActive(true);
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(runs, 1) << "dropped on an inactive object";
}

}  // namespace
