/*
 * Holds the density and safe area but reads the resolution from the world on each call, so there
 * is no second copy to keep in step. The safe area is stored as given and cut only when read.
 */
#include "engine/device/Screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Screen::Screen(World& world, float dpi) : world_(world), dpi_(dpi > 0 ? dpi : 0) {}

Screen& Screen::Of(World& world) {
  if (Screen* s = world.TryGet<Screen>()) return *s;
  return world.Install<Screen>(std::make_unique<Screen>(world));
}

Vector2 Screen::resolution() const { return world_.ScreenSize(); }
int Screen::width() const { return static_cast<int>(std::lround(resolution().x)); }
int Screen::height() const { return static_cast<int>(std::lround(resolution().y)); }

void Screen::SetResolution(Vector2 pixels) {
  // The negated form also refuses NaN, which x < 1 would let through.
  if (!(pixels.x >= 1) || !(pixels.y >= 1)) return;  // a minimised window reports 0 x 0
  world_.SetScreenSize(pixels);
}

float Screen::diagonalInches() const {
  if (dpi_ <= 0) return std::numeric_limits<float>::infinity();
  const Vector2 r = resolution();
  const float w = r.x / dpi_, h = r.y / dpi_;
  return std::sqrt(w * w + h * h);
}

Rect Screen::safeArea() const {
  const Vector2 r = resolution();
  if (!hasSafeArea_) return {0, 0, r.x, r.y};
  const float x0 = std::clamp(safeArea_.x, 0.0f, r.x), y0 = std::clamp(safeArea_.y, 0.0f, r.y);
  // Using x0 as the lower bound keeps the width from going negative. On a 600-pixel-wide screen, x
  // 100 with width 1000 gives x1 600 and width 500.
  const float x1 = std::clamp(safeArea_.x + safeArea_.width, x0, r.x);
  const float y1 = std::clamp(safeArea_.y + safeArea_.height, y0, r.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::SetSafeArea(Rect pixels) {
  safeArea_ = pixels;
  hasSafeArea_ = true;
}

}  // namespace engine
