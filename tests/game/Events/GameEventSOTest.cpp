/*
 * Pins down how an event channel treats its list of shared subscription records when handlers are
 * added, marked, replaced or destroyed, also from inside a raise. Unsubscribing only flags a
 * record, and a later raise drops it. Handlers run on the raiser's call stack and may raise again,
 * so what they replace or drop has to survive until the outermost raise returns. The last tests
 * cover components that run a response at once or after a delay, with the waits driven by
 * advancing the world's time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "game/Events/CustomCallbackEvent.h"
#include "game/Events/GameEventSO.h"
#include "game/Events/GameEventSOListener.h"
#include "game/Events/GameEventUtility.h"
#include "game/Events/InvokeCallbackList.h"
#include "game/GameTypes.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

using namespace ZK_GameEvent;
using engine::Payload;

namespace {

class GameEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    channel = static_cast<GameEventSO*>(world.AdoptAsset(std::make_unique<GameEventSO>(), "Events/Test.json"));
  }
  GameEventDataPtr Record(const std::string& tag) {
    // The tag is captured by value because the parameter is a reference that may end with this
    // call, while the handler lives on in the record.
    return std::make_shared<GameEventData>(tag, [this, tag](const Payload&) { calls.push_back(tag); });
  }
  engine::World world;
  GameEventSO* channel = nullptr;
  std::vector<std::string> calls;
};

TEST_F(GameEventTest, SubscriptionStatesFollowTheDeferredRemovalRules) {
  auto a = Record("a"), b = Record("b"), c = Record("c");
  channel->Subscribe(a);
  channel->Subscribe(a);  // twice: one entry
  channel->Subscribe(b);
  channel->Subscribe(c);
  // Only sets the flag, and the record keeps its place in the list. That is why the Subscribe
  // below can bring it back by clearing the flag, without a second entry.
  channel->Unsubscribe(b);
  channel->Subscribe(b);  // back before any raise: old position
  channel->Unsubscribe(c);
  EXPECT_EQ(channel->listGameEvent().size(), 3u) << "marking leaves the list untouched";
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(channel->listGameEvent().size(), 2u) << "the marked record left during the raise";

  auto never = Record("never");
  channel->Unsubscribe(never);  // never subscribed: only the mark
  EXPECT_TRUE(never->isRemovelistener);
  // Has to clear the old mark as well as append, or the next raise would drop the record without
  // calling it.
  channel->Subscribe(never);
  EXPECT_FALSE(never->isRemovelistener);
  EXPECT_EQ(channel->listGameEvent().back(), never);
}

TEST_F(GameEventTest, OnlyMarkedRecordsLeaveTheListEmptyAndRecordsWithoutHandlerStay) {
  auto a = Record("a");
  // This record has no handler but is not marked either. Removal goes by the mark alone, so it
  // stays through both raises below.
  auto silent = std::make_shared<GameEventData>();
  channel->Subscribe(a);
  channel->Unsubscribe(a);
  channel->Raise();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(channel->listGameEvent().empty());
  channel->Subscribe(silent);
  channel->Raise();
  channel->Raise();
  EXPECT_EQ(channel->listGameEvent().size(), 1u);
}

TEST_F(GameEventTest, HandlersMaySubscribeAndUnsubscribeDuringARaise) {
  auto late = Record("late");
  auto behind = Record("behind");
  auto first = std::make_shared<GameEventData>("first", [&](const Payload&) {
    calls.push_back("first");
    // The pass has to notice that the list grows under it: it starts with first and behind, and
    // late is added while first runs. The mark on behind is set before its turn comes, so the pass
    // skips it and goes on to late.
    channel->Subscribe(late);      // appended: called later in this pass
    channel->Unsubscribe(behind);  // behind the position: not called
  });
  channel->Subscribe(first);
  channel->Subscribe(behind);
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST_F(GameEventTest, DataReachesEveryHandlerAndAThrowingHandlerEndsThePass) {
  std::vector<int> seen;
  // As<int>() gives null when the raise carries no int; -1 records that case, as in the OnRaise
  // call below.
  auto take =
      std::make_shared<GameEventData>("t", [&](const Payload& d) { seen.push_back(d.As<int>() ? *d.As<int>() : -1); });
  auto boom = std::make_shared<GameEventData>("b", [](const Payload&) { throw std::runtime_error("boom"); });
  auto after = Record("after");
  channel->Subscribe(take);
  channel->Raise(Payload::Copy(7));
  channel->OnRaise();
  EXPECT_EQ(seen, (std::vector<int>{7, -1}));
  channel->Subscribe(boom);
  channel->Subscribe(after);
  // The order is take, boom, after: the exception leaves Raise at boom, so after is not reached.
  EXPECT_THROW(channel->Raise(), std::runtime_error);
  EXPECT_TRUE(calls.empty());
  // Setting the flag directly works like Unsubscribe: the next raise drops boom and gets through
  // to after.
  boom->isRemovelistener = true;
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"after"})) << "the channel stays usable";
}

TEST_F(GameEventTest, AHandlerReplacedWhileItRunsTakesEffectFromTheNextRaise) {
  auto rec = NewGameEventData();
  auto* owner = world.CreateGameObject("Owner")->AddComponent<GameEventSOListener>();
  std::string big(64, 'x');  // captures too large for the handler's inline storage
  GameEventUtility::SubscribeEvent(owner, engine::Ref<GameEventSO>(channel), rec, [&, big](const Payload&) {
    calls.push_back("old" + big.substr(0, 0));
    // Replaces the handler that is executing. If the old callable were destroyed here, its
    // captured string would be freed and the captures used by the next statement would be gone.
    GameEventUtility::SubscribeEvent(owner, engine::Ref<GameEventSO>(channel), rec,
                                     [&, big](const Payload&) { calls.push_back("new" + big.substr(0, 0)); });
    calls.push_back("old still running");
  });
  channel->Raise();
  channel->Raise();
  // The replacement does not run in the first raise, since the pass is already at this record; the
  // second raise calls it once.
  EXPECT_EQ(calls, (std::vector<std::string>{"old", "old still running", "new"}));
}

TEST_F(GameEventTest, AHandlerThatThrewStillLetsItsOwnerSubscribeANewOne) {
  auto rec = NewGameEventData();
  auto* owner = world.CreateGameObject("Owner")->AddComponent<GameEventSOListener>();
  const engine::Ref<GameEventSO> ch(channel);
  GameEventUtility::SubscribeEvent(owner, ch, rec, [](const Payload&) { throw std::runtime_error("boom"); });
  // The exception must not leave the channel or the record as if a raise were still running,
  // because the replacement below has to take effect normally.
  EXPECT_THROW(channel->Raise(), std::runtime_error);
  GameEventUtility::SubscribeEvent(owner, ch, rec, [&](const Payload&) { calls.push_back("new"); });
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(GameEventTest, ANestedRaiseMayDropTheRecordWhoseHandlerIsRunning) {
  // The channel is the record's last owner (its subscriber is gone); the handler marks
  // it and raises again, so the nested pass drops it while the outer call still runs.
  auto rec = NewGameEventData();
  std::weak_ptr<GameEventData> watch = rec;
  // A raw pointer, because a shared pointer captured in the record's own handler would make the
  // record own itself, and `watch` could never expire.
  GameEventData* raw = rec.get();
  int depth = 0;
  rec->action = [&, raw](const Payload&) {
    calls.push_back("running");
    raw->isRemovelistener = true;
    // Only the first run raises again. The nested pass finds the mark set and drops the record
    // without calling it, so "running" appears once.
    if (depth++ == 0) channel->Raise();
    calls.push_back("still running");
  };
  channel->Subscribe(rec);
  // From here the channel's list holds the only owning pointer to the record.
  rec.reset();
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"running", "still running"}));
  EXPECT_TRUE(channel->listGameEvent().empty());
  // Anything that kept the record alive for the running handler must let go of it once the outer
  // raise is over.
  EXPECT_TRUE(watch.expired());
}

TEST_F(GameEventTest, HandlersReplacedDuringARaiseEndWhenTheOutermostRaiseReturns) {
  // Each handler holds a token; a token that expires while its handler may still run is
  // the fault. The replacements are small (kept inline) and large (kept on the heap).
  auto rec = NewGameEventData();
  auto oldToken = std::make_shared<int>(1);
  std::weak_ptr<int> oldWatch = oldToken, smallWatch, bigWatch;
  std::string big(64, 'x');
  int depth = 0;
  // The token is moved in, so the handler alone owns it and `oldWatch` expires when that handler
  // is destroyed.
  rec->action = [&, token = std::move(oldToken)](const Payload&) {
    calls.push_back("old");
    auto small = std::make_shared<int>(2);
    smallWatch = small;
    rec->action = [&, small](const Payload&) { calls.push_back("small"); };
    auto large = std::make_shared<int>(3);
    bigWatch = large;
    // The second replacement within one run: the small handler is displaced without having been
    // called, so more than one old handler has to be kept for a single record.
    rec->action = [&, large, big](const Payload&) {
      calls.push_back("big" + big.substr(0, 0));
      if (depth++ == 0) channel->Raise();  // the nested raise ends first: nothing may end there
    };
    // Three raises are nested at the deepest point: this one calls the big handler with depth 0,
    // which raises once more, and that call sees depth 1 and stops. This gives "big" twice before
    // "old still running".
    channel->Raise();  // calls the newest handler, which raises once more
    EXPECT_EQ(*token, 1) << "the running handler's state survived its replacement";
    EXPECT_FALSE(oldWatch.expired());
    EXPECT_FALSE(smallWatch.expired()) << "a replaced handler ends only after the outermost raise";
    calls.push_back("old still running");
  };
  channel->Subscribe(rec);
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"old", "big", "big", "old still running"}));
  EXPECT_TRUE(oldWatch.expired());
  EXPECT_TRUE(smallWatch.expired());
  EXPECT_FALSE(bigWatch.expired()) << "the handler in place stays";
  calls.clear();
  // Clearing the handler does not unsubscribe: the record stays in the list, as the size check at
  // the end shows.
  rec->action = nullptr;  // outside a raise: ends at once
  EXPECT_TRUE(bigWatch.expired());
  channel->Raise();
  EXPECT_TRUE(calls.empty()) << "an emptied handler calls nothing";
  EXPECT_EQ(channel->listGameEvent().size(), 1u);
}

TEST_F(GameEventTest, RecordsReplacedOrDroppedDuringARaiseMayBeDestroyedBeforeItEnds) {
  std::weak_ptr<GameEventData> droppedWatch;
  auto dropped = NewGameEventData();
  droppedWatch = dropped;
  dropped->action = [&](const Payload&) { calls.push_back("dropped"); };
  auto first = std::make_shared<GameEventData>("first", [&](const Payload&) {
    calls.push_back("first");
    // A record whose handler is replaced twice in a raise, then destroyed in it.
    auto passing = NewGameEventData();
    passing->action = [](const Payload&) {};
    passing->action = [](const Payload&) {};
    // The record is gone while the raise goes on, so a replaced handler set aside for later must
    // not be reached through its record.
    passing.reset();
    // The list was the last owner of `dropped`, and its turn has not come yet. Emptying the list
    // therefore takes it out of this pass, but must not destroy it before the raise ends.
    channel->OnEnable();  // reloading empties the list while this pass runs
    EXPECT_FALSE(droppedWatch.expired()) << "kept until the raise ends";
  });
  channel->Subscribe(first);
  channel->Subscribe(dropped);
  dropped.reset();
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(channel->listGameEvent().empty());
  EXPECT_TRUE(droppedWatch.expired());
  channel->Raise();  // nothing left: nothing called
  EXPECT_EQ(calls.size(), 1u);
}

TEST(GameEventHandlerTest, HoldsSmallAndLargeCallablesAndMovesThem) {
  std::vector<int> got;
  GameEventHandler empty;
  EXPECT_FALSE(empty);
  // Calling a handler that holds nothing is allowed and does nothing, so callers need no check
  // first.
  empty(Payload());  // calls nothing
  std::string big(64, 'y');
  // Captures a single reference, while the next handler also holds a 64-character string; the two
  // are meant to use different storage, and moving must work for both.
  GameEventHandler small = [&](const Payload& d) { got.push_back(*d.As<int>()); };
  GameEventHandler large = [&, big](const Payload& d) { got.push_back(*d.As<int>() + static_cast<int>(big.size())); };
  GameEventHandler moved(std::move(small));
  EXPECT_FALSE(small);
  ASSERT_TRUE(moved);
  moved(Payload::Copy(1));
  large(Payload::Copy(1));
  // The target still holds the small callable, which has to be released before the large one takes
  // its place.
  moved = std::move(large);
  EXPECT_FALSE(large);
  moved(Payload::Copy(2));
  // The small handler adds 1 as it is; the large one adds the string's length, so 1 becomes 65 and
  // 2 becomes 66.
  EXPECT_EQ(got, (std::vector<int>{1, 65, 66}));
}

// Subscribes on enable and never unsubscribes, as a subscriber that keeps listening
// while disabled does; only its destruction can end the subscription.
class KeepsListening : public engine::Component {
 public:
  void OnEnable() override {
    // The handler holds a bare `this`, so running it after the component's destruction would read
    // a dead object.
    GameEventUtility::SubscribeEvent(this, channel, record, [this](const Payload&) { calls->push_back(name()); });
  }
  engine::Ref<GameEventSO> channel;
  std::vector<std::string>* calls = nullptr;
  GameEventDataPtr record = NewGameEventData();
};

// Runs the same check over three ways to destroy a subscriber that never unsubscribes: between
// raises while enabled, between raises while disabled, and in the middle of a raise.
TEST_F(GameEventTest, NoHandlerOfADestroyedSubscriberRunsWhateverTheOrder) {
  struct Case {
    const char* name;
    // Ends `victim` and raises the channel; `killer` (listed before the victim) destroys
    // the victim from inside a raise when armed.
    std::function<void(engine::World&, GameEventSO&, engine::GameObject* victim, bool& killer)> run;
  };
  const std::vector<Case> cases = {
      {"destroyed at the end of the frame, then raised",
       [](engine::World& w, GameEventSO& ch, engine::GameObject* victim, bool&) {
         w.Destroy(victim);
         w.Step();
         ch.Raise();
       }},
      {"disabled, destroyed, then raised",
       [](engine::World& w, GameEventSO& ch, engine::GameObject* victim, bool&) {
         victim->SetActive(false);
         w.DestroyImmediate(victim);
         ch.Raise();
       }},
      {"destroyed by an earlier handler of the same raise",
       [](engine::World&, GameEventSO& ch, engine::GameObject*, bool& killer) {
         killer = true;
         ch.Raise();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    // Empties the list of the previous row's killer, whose handler refers to that row's `go` and
    // `armed`; both are out of scope by now.
    channel->OnEnable();
    engine::GameObject* go = world.CreateGameObject("Victim");
    bool armed = false;
    auto killer = std::make_shared<GameEventData>("killer", [&](const Payload&) {
      if (armed) world.DestroyImmediate(go);
      // Disarmed after one use, so that the extra raise further down does not destroy the victim
      // again.
      armed = false;
    });
    // Subscribed before the victim so that it is called first and can destroy it ahead of the
    // victim's turn in the same pass.
    channel->Subscribe(killer);
    // OnEnable subscribes through `channel`, so the object stays inactive until the probe's fields
    // are set.
    go->SetActive(false);
    auto* probe = go->AddComponent<KeepsListening>();
    probe->channel = engine::Ref<GameEventSO>(channel);
    probe->calls = &calls;
    go->SetActive(true);
    // With this copy the record cannot vanish along with the component, so its absence from the
    // list below must be the channel's doing.
    const GameEventDataPtr kept = probe->record;  // held elsewhere too: it outlives the victim
    c.run(world, *channel, go, armed);
    channel->Raise();
    EXPECT_TRUE(calls.empty()) << "a handler ran on a destroyed subscriber";
    ASSERT_EQ(channel->listGameEvent().size(), 1u) << "the dead subscriber's record left the list";
    EXPECT_EQ(channel->listGameEvent().front(), killer);
  }
}

TEST_F(GameEventTest, ReloadedChannelStartsEmpty) {
  channel->Subscribe(Record("a"));
  channel->OnEnable();
  EXPECT_TRUE(channel->listGameEvent().empty());
}

TEST_F(GameEventTest, SubscribeEventReportsAMissingChannelAndNamesTheListener) {
  auto* c = world.CreateGameObject("Holder")->AddComponent<GameEventSOListener>();
  auto rec = NewGameEventData();
  // An empty channel reference must neither throw nor touch the record: the listener name is
  // filled in only when the subscription goes through.
  GameEventUtility::SubscribeEvent(c, engine::Ref<GameEventSO>(), rec, [](const Payload&) {});
  EXPECT_TRUE(rec->listener.empty());
  GameEventUtility::SubscribeEvent(c, engine::Ref<GameEventSO>(channel), rec, [](const Payload&) {});
  EXPECT_EQ(rec->listener, "Holder");
  EXPECT_EQ(channel->listGameEvent().size(), 1u);
}

TEST_F(GameEventTest, ListenerRespondsAtOnceOrAfterItsDelayWithEachRaiseData) {
  auto* counter = static_cast<IntVariableSO*>(world.AdoptAsset(std::make_unique<IntVariableSO>(), "Values/C.json"));
  engine::GameObject* go = world.CreateGameObject("L");
  go->SetActive(false);
  auto* l = go->AddComponent<GameEventSOListener>();
  l->onGameEvent = engine::Ref<GameEventSO>(channel);
  std::vector<int> got;
  l->response.AddListener([&](const Payload& d) { got.push_back(d.As<int>() ? *d.As<int>() : 0); });
  go->SetActive(true);
  channel->Raise(Payload::Copy(1));
  EXPECT_EQ(got, (std::vector<int>{1})) << "no delay: inside the raise";
  // The delay is read at each raise, so changing it on an enabled listener applies from the next
  // one.
  l->delayedRaise = 0.5f;
  channel->Raise(Payload::Copy(2));
  world.AdvanceSeconds(0.2);
  channel->Raise(Payload::Copy(3));
  EXPECT_EQ(got.size(), 1u);
  // The raises at 0 and 0.2 seconds are due at 0.5 and 0.7. This reaches 0.8, so both have run, in
  // order and with their own data; one shared pending response would lose the 2.
  world.AdvanceSeconds(0.6);
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  channel->Raise(Payload::Copy(4));
  // Deactivating cancels the response to 4, which was due in 0.5 seconds; the full second below
  // would otherwise deliver it.
  go->SetActive(false);  // pending responses belong to the object
  world.AdvanceSeconds(1);
  EXPECT_EQ(got.size(), 3u);
  (void)counter;
}

TEST_F(GameEventTest, CustomCallbackEventRunsAtOnceWhenInactiveAndOnRealTimeWhenPaused) {
  engine::GameObject* go = world.CreateGameObject("C");
  go->SetActive(false);
  auto* e = go->AddComponent<CustomCallbackEvent>();
  e->_delayedRaise = 1;
  int runs = 0;
  e->_response.AddListener([&](const Payload&) { ++runs; });
  e->In_Raise();
  EXPECT_EQ(runs, 1) << "inactive: no delay";
  // Has to be set before the object is activated, because enabling prepares the wait according to
  // it.
  e->usedWaitRealTime = true;
  go->SetActive(true);  // the wait object is prepared on enable
  // Stops game time, so a wait on scaled time would never end. On real time the one-second delay
  // is still open at 0.9 and over at 1.1.
  world.SetTimeScale(0);
  e->In_Raise();
  world.AdvanceSeconds(0.9);
  EXPECT_EQ(runs, 1);
  world.AdvanceSeconds(0.2);
  EXPECT_EQ(runs, 2) << "real time runs while the game is paused";
}

TEST_F(GameEventTest, InvokeCallbackListSchedulesEachCallAndStopsThemAll) {
  auto* c = world.CreateGameObject("I")->AddComponent<InvokeCallbackList>();
  int runs = 0;
  c->_response.AddListener([&] { ++runs; });
  c->_delayed = 0.5f;
  c->OnInvoke();
  c->OnInvoke();
  world.AdvanceSeconds(0.6);
  // Each call starts its own wait of 0.5 seconds, so the second neither restarts nor replaces the
  // first.
  EXPECT_EQ(runs, 2);
  c->OnInvoke();
  c->OnInvoke();
  // Cancels both pending calls, not just the latest, so the count is still 2 after a full second.
  c->OnStopInvoke();
  world.AdvanceSeconds(1);
  EXPECT_EQ(runs, 2);
}

}  // namespace
