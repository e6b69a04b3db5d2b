#pragma once
// What the player and the desktop (or phone) do, turned from SDL's events into the few
// the game knows: one pointer (the mouse, or the first finger on a touch screen), keys
// (Escape and a phone's back button are both the back key), focus, going to the
// background and coming back, and a window whose size changed.

#include <functional>

#include "engine/base/Math.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace engine {

struct PlatformEvent {
  enum class Kind {
    Quit,
    PointerDown,
    PointerUp,
    PointerMove,
    Scroll,  // the wheel: `scroll` in wheel steps (y > 0 away from the player), at `position`
    KeyDown,
    KeyUp,
    FocusGained,
    FocusLost,
    Paused,   // minimised, hidden, or the app went to the background
    Resumed,  // and came back
    Resized,  // `size` holds the window's new size in drawable pixels
  };
  Kind kind = Kind::Quit;
  Vector2 position;             // pointer events, in world screen pixels
  KeyCode key = KeyCode::None;  // key events
  Vector2 size;                 // Resized
  Vector2 scroll;               // Scroll
};

class PlatformEvents {
 public:
  // Maps a point in SDL's window coordinates to world screen pixels.
  using ToScreen = std::function<Vector2(float x, float y)>;
  explicit PlatformEvents(ToScreen toScreen) : toScreen_(std::move(toScreen)) {}

  // The next event that concerns the game, if one is waiting. Keys the game has no code
  // for, key repeats, other mouse buttons and further fingers are left out.
  bool Poll(PlatformEvent& out);
  // Like Poll, but waits up to `milliseconds` for one.
  bool Wait(PlatformEvent& out, int milliseconds);
  // The event's meaning for the game; false when it has none.
  bool Translate(const SDL_Event& e, PlatformEvent& out);

  // The SDL key's engine key, None for keys the game has no code for.
  static KeyCode KeyFromSdl(int sdlKeycode, int sdlScancode);
  // Dots per inch of the main display; 0 when it does not say.
  static float DisplayDpi();

 private:
  ToScreen toScreen_;
  bool paused_ = false;
  bool fingerDown_ = false;
  long long finger_ = 0;  // the finger that is the pointer while fingerDown_
};

}  // namespace engine
