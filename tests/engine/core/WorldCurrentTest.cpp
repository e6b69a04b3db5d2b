/*
 * Checks that World::Current() is the most recently made world among those alive, and null when
 * there are none, for worlds that end out of order.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

using namespace engine;

namespace {

TEST(WorldCurrent, IsTheLatestWorldStillAliveWhateverOrderWorldsEndIn) {
  EXPECT_EQ(World::Current(), nullptr);
  auto a = std::make_unique<World>();
  auto b = std::make_unique<World>();
  auto c = std::make_unique<World>();
  EXPECT_EQ(World::Current(), c.get());
  b.reset();  // a middle world ends first
  EXPECT_EQ(World::Current(), c.get());
  c.reset();
  EXPECT_EQ(World::Current(), a.get()) << "never the world that ended before it";
  auto d = std::make_unique<World>();
  EXPECT_EQ(World::Current(), d.get());
  // Ending an older world leaves the newest one current.
  a.reset();
  EXPECT_EQ(World::Current(), d.get());
  d.reset();
  EXPECT_EQ(World::Current(), nullptr);
}

}  // namespace
