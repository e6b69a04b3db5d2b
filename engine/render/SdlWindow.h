#pragma once
// A desktop window showing a world's screen, through SDL2. The world keeps its own screen
// size; the window shows it scaled to fit (letterboxed when the window's shape differs)
// and maps window points to world screen pixels (origin lower-left, y up); what the
// player does arrives through engine/platform.

#include <memory>
#include <string>

#include "engine/base/Math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class World;

class SdlWindow {
 public:
  // Opens a portrait window for a world screen of `screenSize` pixels, scaled down to fit
  // the desktop. Null with `error` set when there is no display to open it on.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, Vector2 screenSize, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Draws the world's current frame into the window and shows it.
  void Present(World& world);

  // A point of the window (SDL's window coordinates) in world screen pixels.
  Vector2 WindowToScreen(float x, float y) const;
  // The window's drawable size and where the world's screen sits in it, in pixels.
  Rect viewport() const { return viewport_; }
  Vector2 screenSize() const { return screen_; }
  // The window's size in drawable pixels.
  Vector2 DrawableSize() const;

 private:
  SdlWindow() = default;
  void UpdateViewport();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  Vector2 screen_;
  Rect viewport_;                 // in drawable pixels
  Vector2 pixelsPerPoint_{1, 1};  // drawable pixels per window coordinate (high-DPI screens)
};

}  // namespace engine
