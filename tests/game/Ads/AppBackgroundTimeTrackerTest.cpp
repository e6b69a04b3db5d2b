/*
 * Checks the two background-time trackers, which run a listener list when the player comes back
 * after 30 s or more. A virtual clock is skipped forward between pause and focus events, so an
 * absence costs no real time and runs no frames. The cases cover the threshold, which event sets
 * the entry time, and the double signal of focus and pause on one trip.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Boot.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "game/Ads/AppBackgroundTimeTracker.h"
#include "game/GameTypes.h"
#include "game/Utility/Time/AppBackgroundTimeTracker.h"

namespace {

engine::World::Options WithClock(engine::VirtualClock*& clock) {
  auto c = std::make_unique<engine::VirtualClock>();
  // The raw pointer is taken before ownership moves into the options, so the test can still skip
  // the clock that the world owns.
  clock = c.get();
  engine::World::Options o;
  o.clock = std::move(c);
  return o;
}

// The template serves two tracker classes that share a name in different namespaces.
template <class Tracker>
struct TrackerWorld {
  TrackerWorld() : world(WithClock(clock)) {
    app::RegisterAllTypes();
    tracker = world.CreateGameObject("Tracker")->AddComponent<Tracker>();
    tracker->_onBackgroundTimeExceeded.AddListener([this] { ++invoked; });
    world.AdvanceSeconds(1);
  }
  // The usual trip: focus lost, pause, `seconds` away, resume, focus back.
  void Away(double seconds) {
    world.SetApplicationFocus(false);
    world.SetApplicationPaused(true);
    clock->Skip(seconds);
    world.SetApplicationPaused(false);
    world.SetApplicationFocus(true);
    world.Step();
  }
  // This must stay declared before `world`. Members are initialised in declaration order, and a
  // later nullptr initialiser would wipe the pointer that WithClock stores while `world` is built.
  engine::VirtualClock* clock = nullptr;
  engine::World world;
  Tracker* tracker = nullptr;
  int invoked = 0;
};

}  // namespace

TEST(AppBackgroundTimeTracker, AReturnAfterTheThresholdInvokesTheListOnce) {
  struct Case {
    double away;
    int invoked;
  };
  // The threshold itself counts: 30.0 s runs the list and 29.9 s does not.
  const Case cases[] = {{40, 1}, {30.0, 1}, {29.9, 0}, {5, 0}};
  for (const Case& c : cases) {
    TrackerWorld<AppBackgroundTimeTracker> w;
    w.Away(c.away);
    EXPECT_EQ(w.invoked, c.invoked) << c.away;
  }
}

TEST(AppBackgroundTimeTracker, AShortAbsenceKeepsTheEntryTimeUntilTheNextLeave) {
  TrackerWorld<AppBackgroundTimeTracker> w;
  w.Away(20);
  EXPECT_EQ(w.invoked, 0);
  const float entry = w.tracker->_backgroundEnterTime;
  w.world.AdvanceSeconds(15);
  EXPECT_FLOAT_EQ(w.tracker->_backgroundEnterTime, entry);
  // The next leave records a new time: 20 s more away is not 35 s.
  w.Away(20);
  EXPECT_EQ(w.invoked, 0);
}

TEST(AppBackgroundTimeTracker, AFocusLossAloneCountsAndOnlyTheFirstLeaveIsRecorded) {
  TrackerWorld<AppBackgroundTimeTracker> w;
  w.world.SetApplicationFocus(false);  // a full-screen ad in front of the game
  w.clock->Skip(20);
  w.world.SetApplicationPaused(true);  // does not move the entry time
  w.clock->Skip(15);
  w.world.SetApplicationFocus(true);
  // The time away runs from the focus loss, 20 + 15 = 35 s. Had the pause moved the entry time,
  // only 15 s would count.
  EXPECT_EQ(w.invoked, 1);
  w.world.SetApplicationPaused(false);
  EXPECT_EQ(w.invoked, 1);
}

TEST(AppBackgroundTimeTracker, BeforeAnyLeaveTheEntryTimeIsStartUp) {
  TrackerWorld<AppBackgroundTimeTracker> w;
  w.world.AdvanceSeconds(30);
  // Focus arrives with no leave before it, so the time is measured from start-up and passes 30 s.
  w.world.SetApplicationFocus(true);
  EXPECT_EQ(w.invoked, 1);
}

TEST(AppBackgroundTimeTracker, TheTimeUtilitiesVariantLogsEveryReturn) {
  TrackerWorld<ZK_Time::AppBackgroundTimeTracker> w;
  // 12.5 s is below the threshold, so the list stays quiet, yet the time is still logged.
  w.Away(12.5);
  EXPECT_EQ(w.invoked, 0);
  EXPECT_TRUE(w.world.log().Contains("Time in Background: 12.5"));
  w.Away(31);
  EXPECT_EQ(w.invoked, 1);
  EXPECT_TRUE(w.world.log().Contains("Time in Background: 31"));
}
