/*
 * Filters SDL's event stream down to PlatformEvent. Poll and Wait fetch events and pass them to
 * Translate, which returns false for those that mean nothing to the game. Translate keeps state
 * between calls, whether the app is paused and which finger is the pointer, so one instance should
 * see the whole stream in order. Pointer positions go through toScreen_, which must hold a
 * callable.
 */
#include "engine/platform/PlatformEvents.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

KeyCode PlatformEvents::KeyFromSdl(int sym, int scancode) {
  // Checked first, by scancode or keycode, so that the back button does not fall through to None.
  if (scancode == SDL_SCANCODE_AC_BACK || sym == SDLK_AC_BACK) return KeyCode::Escape;  // a phone's back button
  // Printable keys and the control keys share their ASCII codes with ours.
  if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9)) return static_cast<KeyCode>(sym);
  switch (sym) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    default:
      break;
  }
  // Relies on F1 to F12 being consecutive in both enumerations: SDLK_F3 becomes F1 + 2.
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
  return KeyCode::None;
}

float PlatformEvents::DisplayDpi() {
  float diagonal = 0;
  // The negated comparison treats a NaN reading like a missing one.
  if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) return 0;
  return diagonal;
}

bool PlatformEvents::Translate(const SDL_Event& e, PlatformEvent& out) {
  using Kind = PlatformEvent::Kind;
  // The default kind is Quit, so `out` has meaning only when the result is true.
  out = PlatformEvent{};
  // Reports changes only. SDL can send several events for one transition, such as minimized then
  // hidden, and the second finds paused_ already set and is dropped. An exposed event while
  // running is dropped the same way.
  auto pause = [&](bool paused) {
    if (paused_ == paused) return false;
    paused_ = paused;
    out.kind = paused ? Kind::Paused : Kind::Resumed;
    return true;
  };
  switch (e.type) {
    case SDL_QUIT:
      out.kind = Kind::Quit;
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      return pause(true);
    case SDL_APP_DIDENTERFOREGROUND:
      return pause(false);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.kind = Kind::FocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.kind = Kind::FocusLost;
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          return pause(true);
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          return pause(false);
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
          if (!w) return false;
          int pw = 0, ph = 0;
          // The event carries window coordinates, which differ from pixels on a high-density
          // display, so the pixel size is asked for. An empty size is not passed on.
          SDL_GetWindowSizeInPixels(w, &pw, &ph);
          if (pw <= 0 || ph <= 0) return false;
          out.kind = Kind::Resized;
          out.size = {static_cast<float>(pw), static_cast<float>(ph)};
          return true;
        }
        default:
          return false;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // A touch also arrives as a mouse press; the finger events carry it.
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::PointerDown : Kind::PointerUp;
      out.position = toScreen_(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.kind = Kind::PointerMove;
      out.position = toScreen_(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // With flipped scrolling SDL reports reversed values, and this turns them back: a flipped
      // preciseY of -1 becomes 1.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      out.kind = Kind::Scroll;
      out.scroll = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
      if (out.scroll.x == 0 && out.scroll.y == 0) return false;
      out.position = toScreen_(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (fingerDown_) return false;  // one pointer: later fingers are ignored
        fingerDown_ = true;
        finger_ = finger;
        out.kind = Kind::PointerDown;
      } else {
        // Only the finger that claimed the pointer can move or lift it. After it lifts, a second
        // finger still on the screen is not adopted; the next finger down becomes the pointer.
        if (!fingerDown_ || finger != finger_) return false;
        if (e.type == SDL_FINGERUP) fingerDown_ = false;
        out.kind = e.type == SDL_FINGERUP ? Kind::PointerUp : Kind::PointerMove;
      }
      // Fingers come normalised to the window.
      SDL_Window* w = SDL_GetWindowFromID(e.tfinger.windowID);
      // Without a window for the event, the focused one is used; with neither, the size stays 0
      // and the position is toScreen_(0, 0).
      if (!w) w = SDL_GetKeyboardFocus();
      int ww = 0, wh = 0;
      if (w) SDL_GetWindowSize(w, &ww, &wh);
      // toScreen_ expects window coordinates, so the window size is used and not the pixel size: x
      // 0.25 in a window 800 wide gives 200.
      out.position = toScreen_(std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(ww),
                               std::clamp(e.tfinger.y, 0.0f, 1.0f) * static_cast<float>(wh));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return false;
      out.key = KeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      if (out.key == KeyCode::None) return false;
      out.kind = e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
      return true;
    default:
      return false;
  }
}

// Drops events without meaning until one translates or the queue is empty, so false means nothing
// is left waiting.
bool PlatformEvents::Poll(PlatformEvent& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (Translate(e, out)) return true;
  return false;
}

bool PlatformEvents::Wait(PlatformEvent& out, int milliseconds) {
  SDL_Event e;
  // A negative timeout is raised to 0 because SDL takes -1 as waiting without end. The wait ends
  // with the first event; if that one means nothing, Poll looks through the rest of the queue
  // without waiting again.
  if (SDL_WaitEventTimeout(&e, std::max(0, milliseconds)) && Translate(e, out)) return true;
  return Poll(out);
}

}  // namespace engine
