#pragma once
// Turns the engine's notice that this object's rectangle changed size into an authored
// callback list, so that fitters (safe area, scale) run again when the layout changes.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace ZK_UI_Display {

class RectTransformChangedListener : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnRectTransformDimensionsChange() override;

  bool displayLogger = false;
  engine::CallbackList<> OnRectTransformDimensionsChangeExtended;
  engine::Ref<engine::RectTransform> myRect;
};

}  // namespace ZK_UI_Display
