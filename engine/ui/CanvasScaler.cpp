#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Registry.h"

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
  const float blended = mathf::Lerp(std::log2(sx), std::log2(sy), mathf::Clamp01(matchWidthOrHeight_));
  return std::exp2(blended);
}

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
