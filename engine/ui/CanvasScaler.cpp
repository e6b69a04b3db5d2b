#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"
#include "engine/ui/LayoutRegistry.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode_ != ScaleMode::ScaleWithScreenSize) return scaleFactor_;
  const Vector2 ref = referenceResolution_;
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float sx = screen.x / ref.x, sy = screen.y / ref.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // Asked for twice a frame with the same screen: the logarithms are worked out again
  // only when the screen or the match changed.
  const float match = mathf::Clamp01(matchWidthOrHeight_);
  if (sx != memoSx_ || sy != memoSy_ || match != memoMatch_) {
    memoSx_ = sx;
    memoSy_ = sy;
    memoMatch_ = match;
    memoFactor_ = std::exp2(mathf::Lerp(std::log2(sx), std::log2(sy), match));
  }
  return memoFactor_;
}

// Listed while enabled, so a canvas finds its scaler without a component search.
void CanvasScaler::OnEnable() { LayoutRegistry::Of(world()).Add(this); }
void CanvasScaler::OnDisable() { LayoutRegistry::Of(world()).Remove(this); }

void CanvasScaler::Register(Registry& r) {
  r.Add<CanvasScaler, Component>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
      .Field("scaleFactor", &CanvasScaler::scaleFactor_)
      .Field("referenceResolution", &CanvasScaler::referenceResolution_)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode_)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit_)
      .Method("set_scaleFactor", &CanvasScaler::SetScaleFactor)
      .Method("set_referenceResolution", &CanvasScaler::SetReferenceResolution)
      .Method("set_matchWidthOrHeight", &CanvasScaler::SetMatchWidthOrHeight);
}

}  // namespace engine
