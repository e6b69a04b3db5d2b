/*
 * Checks that two worlds with the same seed draw the same 50 numbers, and that Range(0, 10) gives
 * values from 0 to 9.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"

namespace {

TEST(RandomTest, SeededWorldsRepeatAndRangesStayInBounds) {
  engine::World::Options a, b;
  a.seed = b.seed = 42;
  engine::World wa(std::move(a));
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(wa.random().Range(0, 10));
  engine::World wb(std::move(b));
  std::set<int> seen;
  for (int i = 0; i < 50; ++i) {
    const int v = wb.random().Range(0, 10);
    EXPECT_EQ(v, first[static_cast<size_t>(i)]);
    seen.insert(v);
  }
  EXPECT_GE(*seen.begin(), 0);
  EXPECT_LE(*seen.rbegin(), 9) << "the upper bound is exclusive";
  // Bounds alone would also pass for a generator stuck on one value.
  EXPECT_GT(seen.size(), 5u);
  EXPECT_EQ(wb.random().Range(3, 3), 3) << "an empty range gives its minimum";
}

}  // namespace
