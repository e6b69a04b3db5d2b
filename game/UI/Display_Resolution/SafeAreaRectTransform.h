#pragma once
// Moves the top and bottom edges of a UI rectangle inwards by the screen's safe-area
// insets (notches, rounded corners, system bars) plus authored paddings, and keeps room
// for the ad banner, more of it on tablets.

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasScaler.h"

class SafeAreaRectTransform : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void Start() override;
  // Fits the rectangle to the screen as it is now.
  void ApplyVerticalSafeArea();

  float topPadding = -20.0f;
  float bottomPadding = 0.0f;
  bool isBannerTop = false;
  bool visibleBanner = false;
  float tabletThreshold = 7.0f;
  float tabletBannerPadding = 180.0f;
  float phoneBannerPadding = 160.0f;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<engine::RectTransform> safeAreaTransform;
  float bottomUnits = 0;
  float topUnits = 0;

 private:
  void ResolutionChangedListener();
  bool IsTablet() const;
};
