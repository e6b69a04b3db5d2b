/*
 * Holds the settings of a rescale that runs on request: OnScaleChanged reads them and writes the
 * target's scale. The class overrides no engine callback, so something has to call that method
 * when the sizes change.
 */
#pragma once
// Scales an object uniformly by the ratio between the sizes of two UI rectangles, so
// that content authored for one size fits another.

#include <utility>

#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"
#include "engine/reflect/Codec.h"

namespace ZK_UI_Display {

class ScaleFromTwoRectTransform : public engine::Component {
 public:
  enum class ScaleMode {
    Min_Between_Width_And_Height = 0,
    Max_Between_Width_And_Height = 1,
    Width_Only = 2,
    Height_Only = 3,
  };
  static void Register(engine::Registry& r);

  void OnScaleChanged();

  ScaleMode scaleMode = ScaleMode::Min_Between_Width_And_Height;
  int countParent = 0;
  // Multiplies the measured ratio: 0.75 with a scaleRatio of 2 gives a scale of 1.5.
  float scaleRatio = 1.0f;
  engine::Ref<engine::RectTransform> rectA;
  engine::Ref<engine::RectTransform> rectB;
  bool displayLogger = false;
  // Output, not a setting: each OnScaleChanged call stores the transform it scaled here.
  engine::Ref<engine::Transform> targetLocalScale;

 private:
  float CalculatorScale() const;
};

}  // namespace ZK_UI_Display

// Pairs each mode with its text name. A new mode needs an entry here as well as a case in
// CalculatorScale.
template <>
struct engine::EnumNames<ZK_UI_Display::ScaleFromTwoRectTransform::ScaleMode> {
  using M = ZK_UI_Display::ScaleFromTwoRectTransform::ScaleMode;
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, M> names[] = {
      {"Min_Between_Width_And_Height", M::Min_Between_Width_And_Height},
      {"Max_Between_Width_And_Height", M::Max_Between_Width_And_Height},
      {"Width_Only", M::Width_Only},
      {"Height_Only", M::Height_Only}};
};
