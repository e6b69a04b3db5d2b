#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/Coroutine.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Counts frames that die, so a test sees every routine frame go exactly once.
struct Alive {
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  ~Alive() { --*count; }
};

class Steps : public Component {
 public:
  std::vector<std::string> log;
  int frames = 0;
  Routine Wait(std::string name, float s) {
    co_await WaitForSeconds{s};
    log.push_back(name + "@" + std::to_string(world().time().frameCount));
  }
  Routine Next(std::string name) {
    co_await NextFrame{};
    log.push_back(name + "@" + std::to_string(world().time().frameCount));
  }
  Routine EndOfFrame(std::string name) {
    co_await WaitForEndOfFrame{};
    log.push_back(name + "@" + std::to_string(world().time().frameCount));
  }
  Routine Sleep(int* count = nullptr) {
    Alive a(count ? count : &frames);
    co_await WaitForSeconds{1e6f};
  }
  Routine Instant() {
    log.push_back("child");
    co_return;
  }
  Routine ParentOfInstant() {
    co_await Instant();
    log.push_back("parent");
    co_await WaitForSeconds{0};
    log.push_back("parent again");
  }
  Routine Child() {
    co_await WaitForSeconds{0.1f};
    log.push_back("child");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent");
  }
  Routine CountedParent(int* count) {
    Alive a(count);
    co_await Child();
  }
  // Runs `fn` when the frame dies, as a routine's locals may.
  struct OnDestroyed {
    std::function<void()> fn;
    ~OnDestroyed() {
      if (fn) fn();
    }
  };
  Routine SleepThen(std::function<void()> fn) {
    OnDestroyed d{std::move(fn)};
    co_await WaitForSeconds{1e6f};
  }
  // Awaiting its child, it sits in no queue: its place is free the moment it is stopped.
  Routine ParentThen(std::function<void()> fn) {
    OnDestroyed d{std::move(fn)};
    co_await Child();
  }
  Routine WaitThen(float s, std::function<void()> fn) {
    co_await WaitForSeconds{s};
    fn();
  }
  Routine Loop(int* count) {
    for (;;) {
      co_await WaitForSeconds{0};
      ++*count;
    }
  }
  // Runs `fn` when the frame holding it as a parameter dies.
  struct OnFrameDestroyed {
    std::function<void()> fn;
    explicit OnFrameDestroyed(std::function<void()> f) : fn(std::move(f)) {}
    OnFrameDestroyed(OnFrameDestroyed&& o) noexcept : fn(std::move(o.fn)) { o.fn = nullptr; }
    ~OnFrameDestroyed() {
      if (fn) fn();
    }
  };
  Routine ChildThen(OnFrameDestroyed /*dies with the frame*/) { co_await WaitForSeconds{0}; }
  Routine ParentOf(std::function<void()> fn) {
    co_await ChildThen(OnFrameDestroyed(std::move(fn)));
    log.push_back("parent resumed");
  }
  Routine StopsOwnerThenWaits() {
    StopAllRoutines();
    log.push_back("went on");
    co_await NextFrame{};
    log.push_back("resumed after its stop");
  }
  Routine ParentOfSelfStopping() {
    co_await StopsOwnerThenWaits();
    log.push_back("parent resumed");
  }
  // Touch nothing of the component, which may be gone by the time they run.
  static Routine Tick(int* count) {
    ++*count;
    co_await NextFrame{};
    ++*count;
  }
  static Routine ParentOfTick(int* count) {
    co_await NextFrame{};
    co_await Tick(count);
  }
  // Starts routines from inside a frame, as gameplay code does.
  std::vector<std::function<void()>> onUpdate;
  void Update() override {
    auto todo = std::move(onUpdate);
    for (auto& fn : todo) fn();
  }
};

class RoutineSchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    steps = world.CreateGameObject("s")->AddComponent<Steps>();
    world.Step();  // Start has run: Update is called from here on
  }
  World world;
  Steps* steps = nullptr;
};

// A routine awaits only what the scheduler resumes it from: anything else would leave it
// suspended with no one to resume it, so it does not compile.
template <class A>
constexpr bool kRoutineMayAwait = requires(Routine::promise_type& p, A a) {
  p.await_transform(std::move(a));
};
static_assert(kRoutineMayAwait<WaitForSeconds> && kRoutineMayAwait<WaitForSecondsRealtime> &&
              kRoutineMayAwait<WaitForEndOfFrame> && kRoutineMayAwait<NextFrame> && kRoutineMayAwait<Routine>);
static_assert(!kRoutineMayAwait<coro::suspend_always> && !kRoutineMayAwait<coro::suspend_never>);

TEST_F(RoutineSchedulerTest, ZeroWaitsAndTimedWaitsResumeByWakeTimeThenStartOrder) {
  steps->StartRoutine(steps->Wait("short", 0.001f));
  steps->StartRoutine(steps->Wait("zero1", 0));
  steps->StartRoutine(steps->Wait("zero2", 0));
  steps->StartRoutine(steps->Wait("negative", -1));
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"negative@2", "zero1@2", "zero2@2", "short@2"}));
}

TEST_F(RoutineSchedulerTest, AWaitBegunInAFrameNeverEndsInThatFrame) {
  steps->onUpdate.push_back([this] {
    steps->StartRoutine(steps->Wait("zero", 0));
    steps->StartRoutine(steps->Next("next"));
    steps->StartRoutine(steps->EndOfFrame("end"));
  });
  world.Step();  // frame 2
  EXPECT_EQ(steps->log, (std::vector<std::string>{"end@2"})) << "the end of this frame is what it waits for";
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"end@2", "next@3", "zero@3"}));
}

TEST_F(RoutineSchedulerTest, AChildThatEndsAtOnceLetsItsParentGoOnOnce) {
  steps->StartRoutine(steps->ParentOfInstant());
  EXPECT_EQ(steps->log, (std::vector<std::string>{"child", "parent"}));
  world.Step();
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"child", "parent", "parent again"}));
}

TEST_F(RoutineSchedulerTest, StoppingAParentLeavesItsChildRunningAndNeverResumesTheParent) {
  RoutineHandle parent = steps->StartRoutine(steps->Parent());
  steps->StopRoutine(parent);
  EXPECT_FALSE(parent.IsRunning());
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(steps->log, (std::vector<std::string>{"child"}));
}

TEST_F(RoutineSchedulerTest, DestroyingAnObjectEndsEveryWaitingFrameOnceAndLetsGoOfTheirEntries) {
  Steps* other = world.CreateGameObject("o")->AddComponent<Steps>();
  int loops = 0;
  other->StartRoutine(other->Loop(&loops));
  int frames = 0;  // outside the component, which is gone once destroyed
  for (int i = 0; i < 500; ++i) steps->StartRoutine(steps->Sleep(&frames));
  for (int i = 0; i < 20; ++i) other->StartRoutine(other->Sleep());
  EXPECT_EQ(frames, 500);
  world.DestroyImmediate(steps->gameObject());
  EXPECT_EQ(frames, 0) << "every frame destroyed";
  EXPECT_LE(world.routines().WaitingCount(), 21u + 1u) << "entries of ended routines are dropped";
  world.Step();
  world.Step();
  EXPECT_EQ(loops, 2) << "the others go on";
  EXPECT_EQ(other->frames, 20);
}

TEST_F(RoutineSchedulerTest, RoutinesLeftWaitingDieWithTheWorld) {
  int frames = 0;
  {
    World w;
    Steps* s = w.CreateGameObject("s")->AddComponent<Steps>();
    for (int i = 0; i < 10; ++i) s->StartRoutine(s->Sleep(&frames));
    s->StartRoutine(s->CountedParent(&frames));  // awaiting its child, it sits in no queue
    w.Step();
    EXPECT_EQ(frames, 11);
  }
  EXPECT_EQ(frames, 0);
}

TEST_F(RoutineSchedulerTest, HandlesAnswerAfterTheirRoutinesAndTheWorldAreGone) {
  // More routines than one block of routine states holds, some stopped and their places
  // reused by new ones, then the world ends with handles still held.
  std::vector<RoutineHandle> stopped, running;
  int frames = 0;
  {
    World w;
    Steps* s = w.CreateGameObject("s")->AddComponent<Steps>();
    std::vector<RoutineHandle> all;
    for (int i = 0; i < 600; ++i) all.push_back(s->StartRoutine(s->Sleep(&frames)));
    for (int i = 0; i < 600; i += 2) {
      s->StopRoutine(all[i]);
      stopped.push_back(all[i]);
    }
    for (int i = 0; i < 300; ++i) running.push_back(s->StartRoutine(s->Sleep(&frames)));
    w.Step();
    EXPECT_EQ(frames, 600);
    for (size_t i = 0; i < stopped.size(); ++i) {
      EXPECT_FALSE(stopped[i].IsRunning()) << i;
      EXPECT_TRUE(all[2 * i + 1].IsRunning()) << i;
      EXPECT_TRUE(running[i].IsRunning()) << i;
    }
  }
  EXPECT_EQ(frames, 0);
  for (auto* list : {&stopped, &running})
    for (const RoutineHandle& h : *list) EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineSchedulerTest, AStopFromADyingFrameLeavesEveryListWhole) {
  // Stopping one object's routines ends a frame whose destructor stops another object's
  // routines and starts one on each: both lists stay usable afterwards.
  Steps* other = world.CreateGameObject("o")->AddComponent<Steps>();
  int frames = 0;
  for (int i = 0; i < 3; ++i) other->StartRoutine(other->Sleep(&frames));
  steps->StartRoutine(steps->SleepThen([&] {
    other->StopAllRoutines();
    other->StartRoutine(other->Next("other"));
    steps->StartRoutine(steps->Next("steps"));
  }));
  steps->StopAllRoutines();
  EXPECT_EQ(frames, 0);
  for (int i = 0; i < 70; ++i) other->StartRoutine(other->Sleep(&frames));  // the list grows
  world.Step();
  EXPECT_EQ(frames, 70);
  EXPECT_EQ(other->log.size(), 1u);
  EXPECT_EQ(steps->log.size(), 1u) << "started meanwhile, so left running";
  world.DestroyImmediate(other->gameObject());
  EXPECT_EQ(frames, 0);
  world.Step();
}

TEST_F(RoutineSchedulerTest, AHandleNamesOnlyItsOwnRoutineWhenItsPlaceIsTakenAgain) {
  RoutineHandle old = steps->StartRoutine(steps->Sleep());
  steps->StopRoutine(old);
  RoutineHandle fresh = steps->StartRoutine(steps->Next("fresh"));  // takes the place the stopped one left
  EXPECT_FALSE(old.IsRunning());
  EXPECT_TRUE(fresh.IsRunning());
  steps->StopRoutine(old);
  EXPECT_TRUE(fresh.IsRunning()) << "a stale handle stops nothing";
  RoutineHandle copy = fresh;
  Steps* other = world.CreateGameObject("o")->AddComponent<Steps>();
  other->StopRoutine(copy);
  EXPECT_TRUE(fresh.IsRunning()) << "only its owner stops it";
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"fresh@2"}));
  EXPECT_FALSE(copy.IsRunning());
}

TEST_F(RoutineSchedulerTest, StoppingAllWhileAFrameStartsAnotherOnTheSameOwnerStopsEveryEarlierOne) {
  // The dying frame's routine leaves its place free, and the routine its destructor
  // starts takes it at once: the stop still reaches every routine listed before it.
  int frames = 0;
  RoutineHandle late;
  for (int i = 0; i < 3; ++i) steps->StartRoutine(steps->Sleep(&frames));
  steps->StartRoutine(steps->ParentThen([&] { late = steps->StartRoutine(steps->Next("late")); }));
  for (int i = 0; i < 3; ++i) steps->StartRoutine(steps->Sleep(&frames));
  steps->StopAllRoutines();
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(late.IsRunning()) << "started meanwhile, so left running";
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"late@2"}));
  steps->StopAllRoutines();
  world.Step();
}

TEST_F(RoutineSchedulerTest, StoppingAllEndsEveryRoutineBeforeAnyFrameDiesThenFreesThemInStartOrder) {
  // A dying frame's destructor never sees a sibling of the same stop still running.
  std::vector<RoutineHandle> handles(3);
  std::vector<std::string> died;
  for (int i = 0; i < 3; ++i)
    handles[i] = steps->StartRoutine(steps->SleepThen([&, i] {
      int running = 0;
      for (const RoutineHandle& h : handles) running += h.IsRunning();
      died.push_back(std::to_string(i) + ":" + std::to_string(running));
    }));
  steps->StopAllRoutines();
  EXPECT_EQ(died, (std::vector<std::string>{"0:0", "1:0", "2:0"}));
  world.Step();
}

TEST_F(RoutineSchedulerTest, ARoutineStoppingItsOwnOwnerEndsAtItsNextWaitAndEndsItsParent) {
  int frames = 0;
  steps->StartRoutine(steps->Sleep(&frames));
  RoutineHandle parent = steps->StartRoutine(steps->ParentOfSelfStopping());
  EXPECT_EQ(frames, 0);
  EXPECT_FALSE(parent.IsRunning());
  world.Step();
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"went on"}));
}

TEST_F(RoutineSchedulerTest, AChildWhoseFrameStopsItsParentResumesNothingElse) {
  // The parent's place goes to a new routine while the child's frame dies; the child's
  // end must not resume that one in the frame it began.
  RoutineHandle parent;
  parent = steps->StartRoutine(steps->ParentOf([&] {
    steps->StopRoutine(parent);
    steps->StartRoutine(steps->Next("new"));
  }));
  world.Step();  // the child's zero wait ends
  EXPECT_FALSE(parent.IsRunning());
  EXPECT_TRUE(steps->log.empty());
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"new@3"}));
}

TEST_F(RoutineSchedulerTest, ARoutineOutlivingItsDestroyedOwnerStartsChildrenWithoutIt) {
  // Destroying the component ends a frame whose destructor starts another routine on it,
  // so that one outlives it and later awaits a child.
  int ticks = 0;
  RoutineHandle survivor;
  steps->StartRoutine(steps->SleepThen([&] { survivor = steps->StartRoutine(Steps::ParentOfTick(&ticks)); }));
  world.DestroyImmediate(steps);
  EXPECT_TRUE(survivor.IsRunning());
  world.Step();
  EXPECT_EQ(ticks, 1) << "the child started";
  Steps* other = world.CreateGameObject("o")->AddComponent<Steps>();
  other->StopRoutine(survivor);
  EXPECT_TRUE(survivor.IsRunning()) << "no other owner stops it";
  world.Step();
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(survivor.IsRunning());
}

TEST_F(RoutineSchedulerTest, StopsMadeWhileTheHeapDrainsLeaveEveryOtherWaitWhole) {
  // A routine resumed from the heap stops the many routines waiting in it, and one whose
  // wait began this frame and is held out of the heap meanwhile: the wait still in the
  // heap that is not stopped must resume in its time.
  Steps* other = world.CreateGameObject("o")->AddComponent<Steps>();
  int frames = 0;
  for (int i = 0; i < 100; ++i) other->StartRoutine(other->Sleep(&frames));
  steps->StartRoutine(steps->Wait("kept", 0.05f));
  steps->StartRoutine(steps->WaitThen(0.001f, [&] { other->StopAllRoutines(); }));
  steps->onUpdate.push_back([&] { other->StartRoutine(other->Wait("begun this frame", -1)); });
  world.Step();
  EXPECT_EQ(frames, 0);
  for (int i = 0; i < 10; ++i) other->StartRoutine(other->Sleep(&frames));  // taking freed places
  world.AdvanceSeconds(0.1);
  EXPECT_TRUE(other->log.empty());
  ASSERT_EQ(steps->log.size(), 1u);
  EXPECT_EQ(steps->log[0].rfind("kept@", 0), 0u);
  EXPECT_EQ(frames, 10);
  world.DestroyImmediate(other->gameObject());
  EXPECT_EQ(frames, 0);
}

TEST_F(RoutineSchedulerTest, StoppingAllAfterManyEndedByThemselvesFreesTheRestInStartOrder) {
  // Three routines in four end by themselves, most of them between others that still
  // wait, and two more start after: the stop frees the rest in the order they started.
  std::vector<int> died;
  const auto sleeper = [&](int i) { return steps->SleepThen([&died, i] { died.push_back(i); }); };
  std::vector<RoutineHandle> ending;
  for (int i = 0; i < 20; ++i) {
    if (i % 4 == 0)
      steps->StartRoutine(sleeper(i));
    else
      ending.push_back(steps->StartRoutine(steps->Wait("ended", 0.01f)));
  }
  world.AdvanceSeconds(0.05);
  EXPECT_EQ(steps->log.size(), ending.size());
  for (const RoutineHandle& h : ending) EXPECT_FALSE(h.IsRunning());
  for (int i : {20, 21}) steps->StartRoutine(sleeper(i));
  EXPECT_TRUE(died.empty());
  steps->StopAllRoutines();
  EXPECT_EQ(died, (std::vector<int>{0, 4, 8, 12, 16, 20, 21}));
  world.Step();
}

TEST_F(RoutineSchedulerTest, RoutinesEndingAmongThoseOfOtherOwnersLeaveEachOwnerItsOwn) {
  // Three owners start their routines in turn, so their slots interleave; routines of
  // each end by themselves, are stopped one by one, or end with their owner.
  struct Owned {
    Steps* owner;
    int frames = 0;
    std::vector<RoutineHandle> sleeping;
  };
  std::vector<Owned> owners;
  for (const char* name : {"a", "b", "c"})
    owners.push_back({world.CreateGameObject(name)->AddComponent<Steps>(), 0, {}});
  for (int round = 0; round < 30; ++round)
    for (Owned& o : owners) {
      if (round % 3 == 1)
        o.owner->StartRoutine(o.owner->Wait("short", 0.01f * static_cast<float>(round % 5)));
      else
        o.sleeping.push_back(o.owner->StartRoutine(o.owner->Sleep(&o.frames)));
    }
  for (Owned& o : owners) ASSERT_EQ(o.frames, 20);
  world.AdvanceSeconds(0.1);  // the short ones end
  for (Owned& o : owners) {
    EXPECT_EQ(o.owner->log.size(), 10u);
    for (size_t i = 0; i < o.sleeping.size(); i += 3) o.owner->StopRoutine(o.sleeping[i]);
    EXPECT_EQ(o.frames, 13);
  }
  owners[1].owner->StopAllRoutines();
  EXPECT_EQ(owners[1].frames, 0);
  EXPECT_EQ(owners[0].frames, 13);
  EXPECT_EQ(owners[2].frames, 13);
  for (size_t i = 0; i < owners[0].sleeping.size(); ++i) {
    EXPECT_EQ(owners[0].sleeping[i].IsRunning(), i % 3 != 0) << i;
    EXPECT_FALSE(owners[1].sleeping[i].IsRunning()) << i;
  }
  // A routine one owner started, stopped through another, keeps running.
  owners[2].owner->StopRoutine(owners[0].sleeping[1]);
  EXPECT_TRUE(owners[0].sleeping[1].IsRunning());
  int* frames0 = &owners[0].frames;
  world.DestroyImmediate(owners[0].owner->gameObject());
  EXPECT_EQ(*frames0, 0);
  EXPECT_EQ(owners[2].frames, 13);
  owners[2].owner->StartRoutine(owners[2].owner->Next("after"));
  world.Step();
  EXPECT_EQ(owners[2].owner->log.back().rfind("after@", 0), 0u);
  owners[2].owner->StopAllRoutines();
  EXPECT_EQ(owners[2].frames, 0);
}

TEST_F(RoutineSchedulerTest, DyingFramesOfAStopAllStoppingOthersStopOnlyWhatTheyName) {
  // The first frame to die starts two routines on the same owner; the next stops one of
  // them and a sibling the stop has already ended. The other new one runs on.
  RoutineHandle late1, late2, sibling;
  steps->StartRoutine(steps->SleepThen([&] {
    late1 = steps->StartRoutine(steps->Next("late1"));
    late2 = steps->StartRoutine(steps->Next("late2"));
  }));
  steps->StartRoutine(steps->SleepThen([&] {
    EXPECT_FALSE(sibling.IsRunning()) << "ended before any frame died";
    steps->StopRoutine(sibling);
    steps->StopRoutine(late1);
  }));
  sibling = steps->StartRoutine(steps->Sleep());
  steps->StopAllRoutines();
  EXPECT_EQ(steps->frames, 0);
  EXPECT_FALSE(late1.IsRunning());
  EXPECT_TRUE(late2.IsRunning());
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"late2@2"}));
  steps->StartRoutine(steps->Next("again"));
  steps->StopAllRoutines();
  world.Step();
  EXPECT_EQ(steps->log, (std::vector<std::string>{"late2@2"}));
}

}  // namespace
