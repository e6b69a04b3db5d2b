#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/RoutineWaitList.h"

using namespace engine;

namespace {

// The list as (run frame, its slots) pairs, which is all a drain reads of it.
std::vector<std::pair<int, std::vector<std::uint32_t>>> Contents(const RoutineWaitList& list) {
  std::vector<std::pair<int, std::vector<std::uint32_t>>> out;
  for (std::size_t r = 0; r < list.runs().size(); ++r) {
    std::vector<std::uint32_t> slots(list.data() + list.runs()[r].begin, list.data() + list.EndOf(r));
    out.emplace_back(list.runs()[r].frame, slots);
  }
  return out;
}

void PushAt(RoutineWaitList& list, int frame, std::uint32_t slot) {
  list.Push(slot, [frame] { return RoutineRun{0, 0, frame, 0}; });
}

}  // namespace

TEST(RoutineWaitListTest, PushesShareARunUntilItIsClosedAndGrowingKeepsEveryEntryInItsRun) {
  RoutineWaitList list;
  std::vector<std::pair<int, std::vector<std::uint32_t>>> expected;
  std::uint32_t slot = 0;
  // Runs of 1, 63 and 150 entries: the storage grows inside the second and third.
  for (const auto& [frame, count] : std::vector<std::pair<int, int>>{{1, 1}, {2, 63}, {3, 150}}) {
    list.CloseRun();
    expected.push_back({frame, {}});
    for (int i = 0; i < count; ++i) {
      PushAt(list, frame, slot);
      expected.back().second.push_back(slot++);
    }
  }
  EXPECT_EQ(list.size(), 214u);
  EXPECT_EQ(Contents(list), expected);
}

TEST(RoutineWaitListTest, MovingTheLastRunsAppendsThemClosedToAnotherListAndLeavesTheRestOpen) {
  RoutineWaitList from, to;
  PushAt(to, 7, 70);
  for (std::uint32_t s = 0; s < 3; ++s) PushAt(from, 1, s);
  from.CloseRun();
  for (std::uint32_t s = 10; s < 12; ++s) PushAt(from, 2, s);
  from.CloseRun();
  PushAt(from, 3, 20);

  from.MoveRunsTo(1, to);
  EXPECT_EQ(Contents(from), (std::vector<std::pair<int, std::vector<std::uint32_t>>>{{1, {0, 1, 2}}}));
  EXPECT_EQ(Contents(to),
            (std::vector<std::pair<int, std::vector<std::uint32_t>>>{{7, {70}}, {2, {10, 11}}, {3, {20}}}));

  PushAt(to, 4, 40);  // what was moved is closed: a push opens a run of its own
  EXPECT_EQ(Contents(to).back(), (std::pair<int, std::vector<std::uint32_t>>{4, {40}}));
  PushAt(from, 9, 3);  // the run left behind was cut short, and takes no more
  EXPECT_EQ(Contents(from).back(), (std::pair<int, std::vector<std::uint32_t>>{9, {3}}));
}
