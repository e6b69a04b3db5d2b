#pragma once
// Chooses the scale factor of the canvas on its object: a constant, or one that maps a
// reference resolution onto the actual screen.

#include <limits>
#include <utility>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/reflect/Codec.h"

namespace engine {

class Registry;

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  // How a screen of another aspect is matched: blend between width and height (on a
  // logarithmic scale, so 0.5 treats halving and doubling alike), keep the whole
  // reference area visible (Expand), or fill the screen with it (Shrink).
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  static void Register(Registry& r);

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode m) { uiScaleMode_ = m; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s) { scaleFactor_ = s; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { screenMatchMode_ = m; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float m) { matchWidthOrHeight_ = m; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

  // Screen pixels per reference unit for a screen of this size; 1 when either size is empty.
  float ComputeScaleFactor(Vector2 screenPixels) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0;
  float referencePixelsPerUnit_ = 100;
  // The last matched factor and what it was worked out from (NaN: none yet).
  mutable float memoSx_ = std::numeric_limits<float>::quiet_NaN(), memoSy_ = 0, memoMatch_ = 0, memoFactor_ = 1;
};

template <>
struct EnumNames<CanvasScaler::ScaleMode> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, CanvasScaler::ScaleMode> names[] = {
      {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize}};
};

template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, CanvasScaler::ScreenMatchMode> names[] = {
      {"MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight},
      {"Expand", CanvasScaler::ScreenMatchMode::Expand},
      {"Shrink", CanvasScaler::ScreenMatchMode::Shrink}};
};

}  // namespace engine
