/*
 * Starts the game headless with screen options on its command line and checks both outcomes.
 * Options that fit must show up in the screen object and in the pixel size of a screenshot, while
 * a safe area that does not fit must stop the start with a message. Both tests get their options
 * through the fixture, which points the game at a data folder of the test's own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PlayerScript.h"
#include "app/Screenshot.h"
#include "engine/device/Screen.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG's header.
bool PngSize(const fs::path& file, std::uint32_t& w, std::uint32_t& h) {
  std::ifstream in(file, std::ios::binary);
  // A PNG opens with an 8-byte signature, a 4-byte chunk length and a 4-byte chunk type, so the
  // width sits at byte 16 and the height at 20. A shorter file fails the read and leaves w and h
  // untouched.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  // PNG numbers are big-endian: the bytes 0, 0, 1, 14 give 256 + 14 = 270. Each byte is widened
  // before the shift so that the top one cannot overflow a signed int.
  auto be32 = [&](int at) {
    return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) | (std::uint32_t{head[at + 2]} << 8) |
           std::uint32_t{head[at + 3]};
  };
  w = be32(16);
  h = be32(20);
  return true;
}

class ScreenOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("rs_screen_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  app::Options Parse(std::vector<std::string> args) {
    args.insert(args.end(),
                {"--headless", "--content", RS_CONTENT_DIR, "--data", (dir / "data").string(), "--fresh-data"});
    std::string error;
    // A fatal assertion cannot be used in a function that returns a value, so a parse failure is
    // only recorded here and default options are handed back in place of an empty optional.
    auto o = app::ParseOptions(args, error);
    EXPECT_TRUE(o) << error;
    return o.value_or(app::Options{});
  }
  fs::path dir;
};

TEST_F(ScreenOptionsTest, TheCommandLineSetsTheScreenAndAScreenshotHasItsSize) {
  std::string error;
  auto game = StartHeadlessGame(Parse({"--screen", "270x585", "--dpi", "105", "--safe-area", "0,10,270,550"}), error);
  ASSERT_TRUE(game) << error;
  app::ScriptHost& host = *game;

  engine::Screen& screen = host.world().Get<engine::Screen>();
  EXPECT_EQ(screen.width(), 270);
  EXPECT_EQ(screen.height(), 585);
  EXPECT_FLOAT_EQ(screen.dpi(), 105);
  EXPECT_EQ(screen.safeArea(), (engine::Rect{0, 10, 270, 550}));

  host.world().AdvanceSeconds(0.2);
  ASSERT_TRUE(app::TakeScreenshot(host.world(), dir.string(), "shot", error)) << error;
  std::uint32_t w = 0, h = 0;
  ASSERT_TRUE(PngSize(dir / "shot.png", w, h));
  EXPECT_EQ(w, 270u);
  EXPECT_EQ(h, 585u);
}

TEST_F(ScreenOptionsTest, ASafeAreaOutsideTheProjectsScreenStopsTheStart) {
  // No --screen: the project's screen (1080 x 1920) is the one the area must fit.
  std::string error;
  // The width fits exactly; only the height fails, as 0 + 2000 is more than 1920.
  EXPECT_FALSE(StartHeadlessGame(Parse({"--safe-area", "0,0,1080,2000"}), error));
  EXPECT_NE(error.find("--safe-area 0,0,1080,2000 reaches outside the 1080x1920 screen"), std::string::npos) << error;
}

}  // namespace
