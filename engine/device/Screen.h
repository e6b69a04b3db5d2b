#pragma once
// The device's screen as the game sees it: its resolution in pixels, its dots per inch
// and its safe area (the part that no notch, rounded corner or system bar covers).
// A window sets it from the display, a headless run from the project or the command
// line (--screen, --dpi, --safe-area), which is how notched phones and tablets are
// previewed. Layout and drawing read the resolution through the world's screen size,
// which this service keeps.

#include "engine/base/Math.h"

namespace engine {

class World;

class Screen {
 public:
  // A phone: 1080 x 1920 pixels at this density is a 5.2-inch screen.
  static constexpr float kDefaultDpi = 420;

  explicit Screen(World& world, float dpi = kDefaultDpi);

  // The world's service, installed with the world's current screen size when missing.
  static Screen& Of(World& world);

  // Pixels.
  Vector2 resolution() const;
  int width() const;
  int height() const;
  void SetResolution(Vector2 pixels);

  // 0 when the device does not say.
  float dpi() const { return dpi_; }
  void SetDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 0; }
  // Inches; infinite when the density is unknown (0).
  float diagonalInches() const;

  // Pixels, origin at the lower left, y up. The whole screen unless one was set; a set
  // one is cut to the screen when the screen has shrunk since.
  Rect safeArea() const;
  void SetSafeArea(Rect pixels);
  void ClearSafeArea() { hasSafeArea_ = false; }
  bool hasOwnSafeArea() const { return hasSafeArea_; }

 private:
  World& world_;
  float dpi_;
  bool hasSafeArea_ = false;
  Rect safeArea_;
};

}  // namespace engine
