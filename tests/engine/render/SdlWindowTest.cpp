/*
 * Runs a real SDL window on the offscreen driver and checks how it fits the world's screen into
 * its viewport, maps pointer positions back and decides whether a frame needs drawing. The fixture
 * switches the driver through the environment before a window is opened and puts the old setting
 * back afterwards. Opening may skip the test, so each test looks at the window pointer before
 * going on. The window takes up a new screen size from the world when it presents a frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

#include "engine/render/SdlWindow.h"
#include "tests/engine/render/RenderTestWorld.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by a macro, while Clang answers through __has_feature;
// either way the leak checker's interface is then at hand.
#define RS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RS_LSAN 1
#endif
#endif
#ifdef RS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::rendertest {
namespace {

// SDL's offscreen driver: a real window and renderer without a display, asked for by name.
class SdlWindowTest : public RenderTest {
 protected:
  void SetUp() override {
#ifdef RS_LSAN
    // The window's GL and X drivers are loaded and unloaded with it and keep what they
    // allocate; their frames have no module left to name, so no suppression can match them.
    __lsan_disable();
#endif
    RenderTest::SetUp();
    // An unset variable leaves this empty, which TearDown needs in order to unset it again instead
    // of setting it to an empty string.
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) saved = v;
    // SDL reads the variable when its video part starts, so it must be set before Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  void TearDown() override {
    // The window is closed first, while the world and the driver setting it was used with are
    // still in place.
    window.reset();
    if (saved)
      setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
    RenderTest::TearDown();
#ifdef RS_LSAN
    // Pairs with the disable in SetUp; the calls nest, so a missing one would leave leak checks
    // off for later tests.
    __lsan_enable();
#endif
  }
  void Open(Vector2 screen) {
    std::string error;
    window = SdlWindow::Open("test", screen, error);
    // The skip returns from this function only, so the test itself must stop when the window is
    // null.
    if (!window) GTEST_SKIP() << "SDL's offscreen driver is not available: " << error;
  }

  std::optional<std::string> saved;
  std::unique_ptr<SdlWindow> window;
};

// The four points are two opposite corners, the middle and the lower left. Window y grows
// downwards and screen y upwards, so the viewport's top edge has to map to 1920 and its bottom
// edge to 0.
TEST_F(SdlWindowTest, PortraitScreenKeepsItsShapeAndPointerPointsMapBackToIt) {
  Open({1080, 1920});
  if (!window) return;
  const Rect v = window->viewport();
  ASSERT_GT(v.width, 0);
  EXPECT_NEAR(v.width / v.height, 1080.0f / 1920.0f, 0.01f);
  struct Case {
    float x, y;  // window coordinates, from the top-left
    Vector2 screen;
  } cases[] = {{v.x, v.y, {0, 1920}},
               {v.x + v.width, v.y + v.height, {1080, 0}},
               {v.x + v.width / 2, v.y + v.height / 2, {540, 960}},
               {v.x, v.y + v.height, {0, 0}}};
  for (const Case& c : cases) {
    const Vector2 p = window->WindowToScreen(c.x, c.y);
    EXPECT_NEAR(p.x, c.screen.x, 0.5f) << c.x << "," << c.y;
    EXPECT_NEAR(p.y, c.screen.y, 0.5f) << c.x << "," << c.y;
  }
}

TEST_F(SdlWindowTest, PresentsFramesAndFollowsTheWorldsScreen) {
  Open({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  if (!window) return;
  AddImage(MakeFullRect("Red", MakeCanvas()->transform()), {1, 0, 0, 1});
  window->Present(*world);
  // From 40 x 30 to 30 x 60, so the shape changes from wide to tall and the viewport must follow
  // to a ratio of 0.5.
  world->SetScreenSize({30, 60});
  window->Present(*world);
  EXPECT_EQ(window->screenSize(), (Vector2{30, 60}));
  const Rect v = window->viewport();
  EXPECT_NEAR(v.width / v.height, 0.5f, 0.02f);
  const Vector2 p = window->WindowToScreen(v.x + v.width, v.y);
  EXPECT_NEAR(p.x, 30, 0.5f);
  EXPECT_NEAR(p.y, 60, 0.5f);
}

// The cases run in order on one window and each starts from the frame the last one left, so their
// order matters.
TEST_F(SdlWindowTest, AFrameLikeTheOneShownIsDrawnAgainOnlyWhenTheWindowNeedsIt) {
  Open({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  if (!window) return;
  Image* red = AddImage(MakeFullRect("Red", MakeCanvas()->transform()), {1, 0, 0, 1});
  // Only puts the event in SDL's queue. The test never polls, so the window has to take notice of
  // it by the end of the next Present.
  auto windowEvent = [&](SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window->windowId();
    e.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&e);
  };
  struct Case {
    const char* what;
    std::function<void()> before;
    bool drawn;
  } cases[] = {
      {"the first frame", [] {}, true},
      {"the same frame", [] {}, false},
      {"the same frame again", [] {}, false},
      {"a colour changed",
       [&] {
         red->SetColor({0, 1, 0, 1});
       },
       true},
      {"the window exposed", [&] { windowEvent(SDL_WINDOWEVENT_EXPOSED); }, true},
      {"the window restored", [&] { windowEvent(SDL_WINDOWEVENT_RESTORED); }, true},
      {"another window's event",
       [&] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         // An id that is not this window's, so the event must not cause a drawing.
         e.window.windowID = window->windowId() + 1000;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         SDL_PushEvent(&e);
       },
       false},
      {"asked for", [&] { window->Invalidate(); }, true},
      {"the world's screen resized",
       [&] {
         world->SetScreenSize({30, 60});
       },
       true},
  };
  // Counts up over the cases, as the window's own counter does; it ends at 6 drawn frames.
  uint64_t drawn = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    window->Present(*world);
    drawn += c.drawn ? 1 : 0;
    EXPECT_EQ(window->framesDrawn(), drawn);
  }
  // Every Present counts as presented, drawn or not.
  EXPECT_EQ(window->framesPresented(), std::size(cases));
}

}  // namespace
}  // namespace engine::rendertest
