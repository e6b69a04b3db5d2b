// The window's frame-time report: what counts as a hitch, where the longest fell, and the
// summary line the window benchmark reads.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/FrameTimes.h"
#include "app/PlayerScript.h"
#include "engine/core/World.h"
#include "game/Game/Levels/LevelComponent.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

TEST(FrameTimesTest, CountsFramesOverEachLimitAndSaysWhereTheLongestFell) {
  // The process id keeps test processes running side by side out of each other's data.
  const fs::path data = fs::temp_directory_path() / ("rs_frame_times_" + std::to_string(::getpid()));
  fs::remove_all(data);
  std::string error;
  auto host = StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data",
                                 "--scene", "Scenes/Home.json"},
                                error);
  ASSERT_TRUE(host) << error;
  engine::World& world = host->world();
  world.AdvanceSeconds(0.5);

  // Durations are fed in by hand, so the counts do not depend on how fast the machine runs.
  app::FrameTimes times;
  struct Frame {
    double ms;
    bool inLevel;
  } frames[] = {
      {10, false}, {33, false}, {40, false},  // a limit itself is no hitch
      {60, true},  {50, true},  {20, true},
  };
  int longestAt = 0;
  for (const Frame& f : frames) {
    // Taps into the level at the first in-level frame; the later ones find its LevelComponent and
    // skip the tap.
    if (f.inLevel && world.FindObjectsOfType<LevelComponent>().empty()) {
      app::PlayerScript tap;
      std::ostringstream err;
      ASSERT_TRUE(tap.Parse("tap.play", "tap Canvas/Home/PlayButton\nwait 0.5\n", error)) << error;
      ASSERT_EQ(tap.Run(*host, err), 0) << err.str();
    }
    // Read after the tap, which itself advances frames, and just before Count, so both see the
    // same frame number.
    if (f.ms == 60) longestAt = world.time().frameCount;
    times.Count(world, f.ms);
  }
  EXPECT_EQ(times.frames(), 6);
  // 40, 60 and 50 are over 33 while 33 is not; only 60 is over 50, since the comparison is strict.
  EXPECT_EQ(times.over33(), 3);
  EXPECT_EQ(times.over50(), 1);
  EXPECT_EQ(times.longestMs(), 60);
  EXPECT_EQ(times.longestFrame(), longestAt);
  EXPECT_EQ(times.longestWhere(), "Scenes/Home.json, level 1 stage 1");
  std::ostringstream report;
  times.Report(report);
  EXPECT_EQ(report.str(), "frame times: 6 frames, 3 over 33 ms, 1 over 50 ms, longest 60.0 ms at frame " +
                              std::to_string(longestAt) + " (Scenes/Home.json, level 1 stage 1)\n");
  // The game goes first, so its data folder is no longer in use when it is deleted.
  host.reset();
  fs::remove_all(data);
}

}  // namespace
