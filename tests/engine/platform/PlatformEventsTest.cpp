/*
 * Feeds hand-made SDL events to PlatformEvents::Translate, which returns true and fills in the
 * engine's event, or returns false when there is nothing to pass on. The translator remembers
 * things between calls, such as which finger is the pointer and whether the game is paused, so the
 * order of events within a test matters and each test starts with a new translator. The helpers
 * set the SDL fields a test needs and leave the rest zero.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/PlatformEvents.h"

namespace {

using engine::KeyCode;
using engine::PlatformEvent;
using engine::PlatformEvents;
using Kind = PlatformEvent::Kind;

// Window points map to screen pixels at half scale, y flipped on a 100-pixel screen.
PlatformEvents Events() {
  return PlatformEvents([](float x, float y) { return engine::Vector2{x / 2, 100 - y / 2}; });
}

// SDL_Event is a union, so the coordinates must go into the member that belongs to the type,
// motion or button. The last argument is the mouse's id; SDL_TOUCH_MOUSEID marks mouse events that
// SDL makes from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
  }
  return e;
}

// The position stays zero, since the finger test checks which finger counts and not where it is.
SDL_Event Finger(Uint32 type, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  return e;
}

// The keycode and the scancode are set apart because a back button may be known by its scancode
// alone, with SDLK_UNKNOWN as the keycode.
SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  return e;
}

TEST(PlatformEventsTest, TheMouseIsThePointerInScreenPixels) {
  PlatformEvents events = Events();
  PlatformEvent out;
  ASSERT_TRUE(events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 40, 60), out));
  EXPECT_EQ(out.kind, Kind::PointerDown);
  // By the mapping in Events, x is 40 / 2 = 20 and y is 100 - 60 / 2 = 70.
  EXPECT_EQ(out.position, (engine::Vector2{20, 70}));
  ASSERT_TRUE(events.Translate(Mouse(SDL_MOUSEMOTION, 10, 0), out));
  EXPECT_EQ(out.kind, Kind::PointerMove);
  ASSERT_TRUE(events.Translate(Mouse(SDL_MOUSEBUTTONUP, 40, 60), out));
  EXPECT_EQ(out.kind, Kind::PointerUp);

  // The helper always presses the left button, so it is changed here: a right press must not act
  // as the pointer.
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(events.Translate(right, out));
  // A touch arrives twice, as a finger and as a mouse press: only the finger counts.
  EXPECT_FALSE(events.Translate(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), out));
  EXPECT_FALSE(events.Translate(Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID), out));
}

TEST(PlatformEventsTest, TheFirstFingerIsThePointerUntilItLifts) {
  PlatformEvents events = Events();
  PlatformEvent out;
  ASSERT_TRUE(events.Translate(Finger(SDL_FINGERDOWN, 7), out));
  EXPECT_EQ(out.kind, Kind::PointerDown);
  EXPECT_FALSE(events.Translate(Finger(SDL_FINGERDOWN, 8), out));  // a second finger
  EXPECT_FALSE(events.Translate(Finger(SDL_FINGERMOTION, 8), out));
  // Finger 8 lifting must not end the press that finger 7 still holds.
  EXPECT_FALSE(events.Translate(Finger(SDL_FINGERUP, 8), out));
  ASSERT_TRUE(events.Translate(Finger(SDL_FINGERMOTION, 7), out));
  EXPECT_EQ(out.kind, Kind::PointerMove);
  ASSERT_TRUE(events.Translate(Finger(SDL_FINGERUP, 7), out));
  EXPECT_EQ(out.kind, Kind::PointerUp);
  // Finger 8 gets the pointer through a new press, after finger 7 has given it up.
  ASSERT_TRUE(events.Translate(Finger(SDL_FINGERDOWN, 8), out));  // now it may
  EXPECT_EQ(out.kind, Kind::PointerDown);
}

TEST(PlatformEventsTest, EscapeAndThePhonesBackButtonAreTheBackKey) {
  PlatformEvents events = Events();
  PlatformEvent out;
  struct Case {
    SDL_Event e;
    Kind kind;
    KeyCode key;
  } cases[] = {
      {Key(SDL_KEYDOWN, SDLK_ESCAPE), Kind::KeyDown, KeyCode::Escape},
      {Key(SDL_KEYUP, SDLK_ESCAPE), Kind::KeyUp, KeyCode::Escape},
      {Key(SDL_KEYDOWN, SDLK_AC_BACK), Kind::KeyDown, KeyCode::Escape},
      {Key(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK), Kind::KeyDown, KeyCode::Escape},
      {Key(SDL_KEYDOWN, SDLK_a), Kind::KeyDown, KeyCode::A},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(events.Translate(c.e, out));
    EXPECT_EQ(out.kind, c.kind);
    EXPECT_EQ(out.key, c.key);
  }
  // A held key keeps sending key-down events marked as repeats. Passing them on would turn one
  // long press into several steps back.
  EXPECT_FALSE(events.Translate(Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN, /*repeat*/ 1), out));
  EXPECT_FALSE(events.Translate(Key(SDL_KEYDOWN, SDLK_CAPSLOCK), out));
}

TEST(PlatformEventsTest, MinimiseAndRestoreAreOnePauseAndOneResume) {
  PlatformEvents events = Events();
  PlatformEvent out;
  EXPECT_FALSE(events.Translate(Window(SDL_WINDOWEVENT_EXPOSED), out));  // not paused: nothing to resume
  // Minimised, hidden and entering the background all report the same departure, and systems may
  // send several of them. The first becomes Paused and the others are dropped until a resume;
  // restored and shown are folded into one Resumed in the same way.
  ASSERT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_MINIMIZED), out));
  EXPECT_EQ(out.kind, Kind::Paused);
  EXPECT_FALSE(events.Translate(Window(SDL_WINDOWEVENT_HIDDEN), out));  // the same going away
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_FALSE(events.Translate(background, out));
  ASSERT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_RESTORED), out));
  EXPECT_EQ(out.kind, Kind::Resumed);
  EXPECT_FALSE(events.Translate(Window(SDL_WINDOWEVENT_SHOWN), out));
  // Focus is reported separately from pausing: losing it here gives FocusLost while the game is
  // not paused.
  ASSERT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), out));
  EXPECT_EQ(out.kind, Kind::FocusLost);
  ASSERT_TRUE(events.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), out));
  EXPECT_EQ(out.kind, Kind::FocusGained);
}

TEST(PlatformEventsTest, TheWheelScrollsWherePointed) {
  PlatformEvents events = Events();
  PlatformEvent out;
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // The precise field carries parts of a wheel step. The whole-number field stays zero here, so
  // 1.5 can only have come from this one.
  e.wheel.preciseY = 1.5f;
  e.wheel.mouseX = 40;
  e.wheel.mouseY = 60;
  ASSERT_TRUE(events.Translate(e, out));
  EXPECT_EQ(out.kind, Kind::Scroll);
  EXPECT_EQ(out.scroll, (engine::Vector2{0, 1.5f}));
  EXPECT_EQ(out.position, (engine::Vector2{20, 70}));

  // The same event is sent again with just its direction changed, so the sign of the scroll must
  // turn from 1.5 to -1.5.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports the other way
  ASSERT_TRUE(events.Translate(e, out));
  EXPECT_EQ(out.scroll, (engine::Vector2{0, -1.5f}));

  e.wheel.preciseY = 0;  // a sideways tick of nothing is no event
  EXPECT_FALSE(events.Translate(e, out));
}

}  // namespace
