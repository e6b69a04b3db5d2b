#pragma once
// A desktop window showing a world's screen, through SDL2. The world keeps its own screen
// size; the window shows it scaled to fit (letterboxed when the window's shape differs)
// and maps window points to world screen pixels (origin lower-left, y up); what the
// player does arrives through engine/platform.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace engine {

class Renderer;
class World;

class SdlWindow {
 public:
  // Opens a portrait window for a world screen of `screenSize` pixels, scaled down to fit
  // the desktop. Null with `error` set when there is no display to open it on.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, Vector2 screenSize, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the world's current frame into the window and shows it. A frame the same as
  // the one on screen is neither drawn nor presented (the window keeps showing it),
  // unless the window was exposed, resized or restored since, or Invalidate was called.
  void Present(World& world);
  // The next Present draws and shows its frame whatever it is.
  void Invalidate() { exposed_ = true; }

  // A point of the window (SDL's window coordinates) in world screen pixels.
  Vector2 WindowToScreen(float x, float y) const;
  // The window's drawable size and where the world's screen sits in it, in pixels.
  Rect viewport() const { return viewport_; }
  Vector2 screenSize() const { return screen_; }
  // The window's size in drawable pixels.
  Vector2 DrawableSize() const;

  // SDL's id of the window, which its events carry.
  uint32_t windowId() const;
  // Present calls so far, and of those the frames that were drawn and shown.
  uint64_t framesPresented() const { return framesPresented_; }
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  SdlWindow() = default;
  void UpdateViewport();
  bool DrawOnCanvas(Renderer& renderer, int width, int height);
  static int OnEvent(void* window, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Vector2 screen_;
  Rect viewport_;                 // in drawable pixels
  Vector2 pixelsPerPoint_{1, 1};  // drawable pixels per window coordinate (high-DPI screens)
  uint64_t framesPresented_ = 0;
  uint64_t framesDrawn_ = 0;
  std::atomic<bool> exposed_{true};     // what is on screen may not be the last frame drawn
  std::atomic<bool> canvasLost_{true};  // the canvas's pixels are gone (a device reset)
  // The frame is drawn here and copied to the window: it keeps its pixels between frames,
  // which a window's back buffer does not, so a frame draws only what changed.
  SDL_Texture* canvas_ = nullptr;
  int canvasWidth_ = 0, canvasHeight_ = 0;
  Rect shownViewport_;  // where the last frame drawn was shown
  Vector2 shownDrawable_;
  bool watching_ = false;
};

}  // namespace engine
