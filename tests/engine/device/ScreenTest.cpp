/*
 * Checks that a World makes its Screen on first request and that both then share one screen size.
 * Each test builds its own World, gets the Screen through Of, changes it and reads back the values
 * that follow from the change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Screen.h"

namespace {

using engine::Rect;
using engine::Screen;

TEST(ScreenTest, IsTheWorldsServiceAndKeepsTheWorldsScreenSize) {
  engine::World::Options o;
  o.screenSize = {1080, 1920};
  engine::World world(std::move(o));
  EXPECT_EQ(world.TryGet<Screen>(), nullptr);
  Screen& screen = Screen::Of(world);
  EXPECT_EQ(&world.Get<Screen>(), &screen);
  EXPECT_EQ(screen.resolution(), (engine::Vector2{1080, 1920}));
  EXPECT_FLOAT_EQ(screen.dpi(), Screen::kDefaultDpi);

  screen.SetResolution({1080, 2340});
  EXPECT_EQ(world.ScreenSize(), (engine::Vector2{1080, 2340}));  // what layout and drawing use
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 2340);
  screen.SetResolution({0, 0});  // a minimised window: the last real size stays
  EXPECT_EQ(screen.height(), 2340);
}

TEST(ScreenTest, TheSafeAreaIsTheWholeScreenUnlessSetAndNeverReachesOutsideIt) {
  engine::World world;
  Screen& screen = Screen::Of(world);
  screen.SetResolution({1080, 2340});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 2340}));
  screen.SetSafeArea({0, 0, 1080, 2250});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1080, 2250}));
  // The area set above is 1080 by 2250, larger than the new screen both ways, so it is cut down to
  // 1000 by 2000.
  screen.SetResolution({1000, 2000});  // the screen shrank under a set area
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 1000, 2000}));
  screen.ClearSafeArea();
  screen.SetResolution({720, 1280});
  EXPECT_EQ(screen.safeArea(), (Rect{0, 0, 720, 1280}));  // follows the screen again
}

TEST(ScreenTest, DiagonalInInchesTellsPhonesFromTablets) {
  engine::World world;
  Screen& screen = Screen::Of(world);
  struct Case {
    engine::Vector2 pixels;
    float dpi;
    float inches;
  } cases[] = {{{1080, 2340}, 420, 6.14f}, {{1536, 2048}, 264, 9.70f}, {{1242, 2208}, 401, 6.32f}};
  // The inches are the pixel diagonal over the dpi: 1080 by 2340 has a diagonal of about 2577
  // pixels, and 2577 / 420 gives 6.14.
  for (const auto& c : cases) {
    screen.SetResolution(c.pixels);
    screen.SetDpi(c.dpi);
    EXPECT_NEAR(screen.diagonalInches(), c.inches, 0.01f) << c.pixels.x << "x" << c.pixels.y;
  }
  // With infinity, a check for "at least so many inches" holds when the density is unknown.
  screen.SetDpi(0);  // the device does not say
  EXPECT_TRUE(std::isinf(screen.diagonalInches()));
}

}  // namespace
