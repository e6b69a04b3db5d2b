/*
 * Checks how AdEvent behaves when its list of handlers changes while it is delivering. Handlers
 * write to a shared list, and its exact order shows who was called, and when. A delivery goes to
 * those subscribed when it began; joining and leaving take effect from the next one, including one
 * raised from inside a handler.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/services/AdEvent.h"

using engine::AdEvent;

TEST(AdEvent, ChangesDuringADeliveryCountFromTheNextOne) {
  AdEvent<int> event;
  std::vector<std::string> seen;
  int late = -1;
  int second = -1;
  event.Subscribe([&](int v) {
    seen.push_back("a" + std::to_string(v));
    if (v == 1) {
      // Joins and leaves during the first delivery.
      late = event.Subscribe([&](int w) { seen.push_back("late" + std::to_string(w)); });
      event.Unsubscribe(second);
    }
  });
  second = event.Subscribe([&](int v) { seen.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"})) << "the leaver still gets it, the joiner not yet";
  // The first handler and the late one; the leaver is already gone.
  EXPECT_EQ(event.size(), 2u);
  seen.clear();
  event.Raise(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"a2", "late2"}));
  event.Unsubscribe(late);
  event.Clear();
  seen.clear();
  event.Raise(3);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(event.size(), 0u);
}

TEST(AdEvent, ANestedDeliveryAndAHandlerThatLeavesWhileRunning) {
  AdEvent<int> event;
  std::vector<std::string> seen;
  int self = 0;
  // Its state must outlive its own unsubscribing while it runs.
  auto state = std::make_shared<std::string>("kept");
  // self is captured by reference because the id is known only once Subscribe has returned. After
  // the reset below, the handler's copy of state is the one owner of the string.
  self = event.Subscribe([&, state](int v) {
    event.Unsubscribe(self);
    seen.push_back(*state + std::to_string(v));
  });
  int joined = -1;
  event.Subscribe([&](int v) {
    seen.push_back("outer" + std::to_string(v));
    if (v == 1) {
      joined = event.Subscribe([&](int w) { seen.push_back("joined" + std::to_string(w)); });
      event.Raise(10);  // a later delivery: sees the joiner, not the one that left
    }
  });
  state.reset();
  event.Raise(1);
  // The nested delivery of 10 runs to its end inside the delivery of 1. The joiner therefore gets
  // 10 but not 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"kept1", "outer1", "outer10", "joined10"}));
  EXPECT_EQ(event.size(), 2u);
}

TEST(AdEvent, AThrowingHandlerLeavesTheEventWhole) {
  AdEvent<> event;
  int calls = 0;
  int thrower = event.Subscribe([&] {
    ++calls;
    throw std::runtime_error("handler");
  });
  EXPECT_THROW(event.Raise(), std::runtime_error);
  event.Unsubscribe(thrower);  // not in a delivery any more: gone at once
  event.Subscribe([&] { ++calls; });
  EXPECT_NO_THROW(event.Raise());
  // One call from the thrower and one from the handler added afterwards.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(event.size(), 1u);
}
