/*
 * Pins down the frame in which delayed work runs: invocations by name, and routines waiting on
 * scaled or real time. A Clocked component writes entries such as "tick@4" to its log, and hooks
 * set by a test make it schedule work from inside a chosen phase. The fixture steps the world once
 * and clears the log, so a test's first own step is frame 2.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {

// Records in which frame things happen; hooks decide what it does in each phase.
class Clocked : public Component {
 public:
  static void Register(Registry& r) {
    // Invoke looks methods up by name, so a method a test schedules has to be registered here.
    r.Add<Clocked, Component>("test::Clocked").Method("Tick", &Clocked::Tick).Method("Again", &Clocked::Again);
  }
  std::vector<std::string> log;
  std::function<void(Clocked&)> onUpdate, onLateUpdate, onTick;
  int frame() const { return world().time().frameCount; }
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(frame())); }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate(*this);
  }
  void Tick() {
    Note("tick");
    if (onTick) onTick(*this);
  }
  // Schedules itself again with no delay: once a frame, never a loop within one frame.
  void Again() {
    Note("again");
    Invoke("Again", 0);
  }
  template <class W>
  Routine Wait(W wait, std::string tag) {
    Note(tag + ".begin");
    co_await wait;
    Note(tag + ".end");
  }
};

class FrameDeferralTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Registry::Get().Once("test.clocked", [](Registry& r) { Clocked::Register(r); });
    c = world.CreateGameObject("c")->AddComponent<Clocked>();
    world.Step();  // started
    c->log.clear();
  }
  World world;
  Clocked* c = nullptr;
};

TEST_F(FrameDeferralTest, AnInvocationScheduledWhileInvocationsRunWaitsForTheNextFrame) {
  c->Invoke("Again", 0);
  world.Step();
  world.Step();
  world.Step();
  // The first call is scheduled in frame 1, and the call each run schedules falls into the
  // following step: three steps, three entries.
  EXPECT_EQ(c->log, (std::vector<std::string>{"again@2", "again@3", "again@4"}));
}

TEST_F(FrameDeferralTest, AnInvocationWithNoDelayFromUpdateRunsLaterInTheSameFrame) {
  c->onUpdate = [](Clocked& self) {
    self.Note("update");
    if (self.frame() == 2) self.Invoke("Tick", 0);
  };
  c->onLateUpdate = [](Clocked& self) {
    if (self.frame() == 2) self.Note("late");
  };
  world.Step();
  world.Step();
  // The order shows that due invocations run between Update and LateUpdate, which is why a call
  // made in Update still gets its turn in frame 2.
  EXPECT_EQ(c->log, (std::vector<std::string>{"update@2", "tick@2", "late@2", "update@3"}));
}

TEST_F(FrameDeferralTest, DueInvocationsRunInDueOrderAndACancelInsideOneDropsTheRest) {
  c->Invoke("Tick", 0.05f);
  c->Invoke("Again", 0.05f);  // same due time: scheduling order decides
  // Tick and Again are due in the same frame. Tick was scheduled first, so its hook cancels Again
  // before its turn. At 60 frames per second 0.05 s is three frames, which counted from frame 1
  // gives frame 4.
  c->onTick = [](Clocked& self) { self.CancelInvoke("Again"); };
  world.AdvanceSeconds(0.1);
  EXPECT_EQ(c->log, (std::vector<std::string>{"tick@4"}));
  EXPECT_FALSE(c->IsInvoking());
}

// A wait started in any phase of a frame ends in a later frame, even with no time to wait.
TEST_F(FrameDeferralTest, AWaitNeverEndsInTheFrameItBegan) {
  struct Case {
    const char* name;
    std::function<Routine(Clocked&)> start;
  } cases[] = {
      {"seconds 0", [](Clocked& s) { return s.Wait(WaitForSeconds{0}, "w"); }},
      {"seconds 0.001", [](Clocked& s) { return s.Wait(WaitForSeconds{0.001f}, "w"); }},
      {"realtime 0", [](Clocked& s) { return s.Wait(WaitForSecondsRealtime{0}, "w"); }},
  };
  for (const Case& k : cases) {
    for (const char* phase : {"update", "late"}) {
      c->log.clear();
      // Steps already taken by earlier cases count too: the first pass begins in frame 2 and ends
      // its wait in 3, the second begins in frame 4.
      const int startFrame = world.time().frameCount + 1;
      auto begin = [&k, startFrame](Clocked& self) {
        if (self.frame() == startFrame) self.StartRoutine(k.start(self));
      };
      // Both hooks are set on every pass, so the one left from the previous phase cannot start a
      // second routine.
      c->onUpdate = std::string(phase) == "update" ? std::function<void(Clocked&)>(begin) : nullptr;
      c->onLateUpdate = std::string(phase) == "late" ? std::function<void(Clocked&)>(begin) : nullptr;
      world.Step();
      world.Step();
      const std::vector<std::string> want = {"w.begin@" + std::to_string(startFrame),
                                             "w.end@" + std::to_string(startFrame + 1)};
      EXPECT_EQ(c->log, want) << k.name << " started in " << phase;
    }
  }
}

}  // namespace
