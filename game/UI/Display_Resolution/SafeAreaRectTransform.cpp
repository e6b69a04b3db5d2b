#include "game/UI/Display_Resolution/SafeAreaRectTransform.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Registry.h"

namespace {
// A top inset this large is no notch but a screen that reports no usable safe area.
constexpr float kTopInsetLimit = 420.0f;
}  // namespace

void SafeAreaRectTransform::Register(engine::Registry& r) {
  using Self = SafeAreaRectTransform;
  r.Add<Self, engine::Component>("SafeAreaRectTransform")
      .Field("topPadding", &Self::topPadding)
      .Field("bottomPadding", &Self::bottomPadding)
      .Field("isBannerTop", &Self::isBannerTop)
      .Field("visibleBanner", &Self::visibleBanner)
      .Field("tabletThreshold", &Self::tabletThreshold)
      .Field("tabletBannerPadding", &Self::tabletBannerPadding)
      .Field("phoneBannerPadding", &Self::phoneBannerPadding)
      .Field("canvasScaler", &Self::canvasScaler)
      .Field("safeAreaTransform", &Self::safeAreaTransform)
      .Method("ApplyVerticalSafeArea", &Self::ApplyVerticalSafeArea);
}

// Fitted as it appears too, so what is laid out before the first frame (a tap aimed at a
// button as the screen opens) is where the first frame draws it.
void SafeAreaRectTransform::OnEnable() { ApplyVerticalSafeArea(); }

void SafeAreaRectTransform::Start() { ApplyVerticalSafeArea(); }

void SafeAreaRectTransform::ResolutionChangedListener() { ApplyVerticalSafeArea(); }

// Compares the screen diagonal in inches with the threshold: 1536 x 2048 pixels at 264 dpi gives
// about 9.7, a tablet at the default of 7. An unknown dpi gives infinity and so also counts as a
// tablet.
bool SafeAreaRectTransform::IsTablet() const {
  const engine::Screen& screen = engine::Screen::Of(world());
  const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
  const float dpi = screen.dpi();
  const float diagonal = dpi > 0 ? std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi)) : INFINITY;
  return diagonal >= tabletThreshold;
}

void SafeAreaRectTransform::ApplyVerticalSafeArea() {
  if (!canvasScaler) return;
  const engine::Screen& screen = engine::Screen::Of(world());
  const engine::Rect safe = screen.safeArea();
  const float H = static_cast<float>(screen.height());
  const float R = canvasScaler->referenceResolution().y;
  if (!(H > 0)) return;

  // With a height of 2400, a reference height of 2208 and a safe area starting at 60, this is 60 /
  // 2400 * 2208 = 55.2.
  bottomUnits = safe.y / H * R;
  if (bottomUnits < 0) bottomUnits = 0;
  topUnits = (H - (safe.y + safe.height)) / H * R;
  // A top inset of exactly the limit is dropped too.
  if (topUnits < 0 || topUnits >= kTopInsetLimit) topUnits = 0;

  // Both insets are already stored by now, so they are up to date even when no rectangle is
  // assigned.
  if (!safeAreaTransform) return;
  float t = topPadding, b = bottomPadding;
  if (visibleBanner) {
    const float room = IsTablet() ? tabletBannerPadding : phoneBannerPadding;
    (isBannerTop ? t : b) += room;
  }
  // The horizontal offsets are written back unchanged.
  safeAreaTransform->SetOffsetMin({safeAreaTransform->offsetMin().x, b + bottomUnits});
  safeAreaTransform->SetOffsetMax({safeAreaTransform->offsetMax().x, t - topUnits});
}
