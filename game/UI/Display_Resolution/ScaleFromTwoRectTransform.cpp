/*
 * Measures rectangle A against rectangle B and applies the resulting factor to this object or one
 * of its ancestors. OnScaleChanged picks the target, takes the ratio from CalculatorScale and
 * multiplies it by the authored scaleRatio. The target's earlier scale is overwritten, not
 * multiplied, so calling again with the same sizes gives the same result.
 */
#include "game/UI/Display_Resolution/ScaleFromTwoRectTransform.h"

#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_UI_Display {

void ScaleFromTwoRectTransform::Register(engine::Registry& r) {
  using Self = ScaleFromTwoRectTransform;
  r.Add<Self, engine::Component>("ZK_UI_Display::ScaleFromTwoRectTransform")
      .Field("scaleMode", &Self::scaleMode)
      .Field("countParent", &Self::countParent)
      .Field("scaleRatio", &Self::scaleRatio)
      .Field("rectA", &Self::rectA)
      .Field("rectB", &Self::rectB)
      .Field("displayLogger", &Self::displayLogger)
      .Method("OnScaleChanged", &Self::OnScaleChanged);
}

void ScaleFromTwoRectTransform::OnScaleChanged() {
  // A countParent of 0 scales this object, 1 its parent, 2 its grandparent.
  engine::Transform* target = transform();
  // More levels than there are ancestors stop at the topmost one.
  for (int i = 0; i < countParent && target->parent(); ++i) target = target->parent();
  targetLocalScale = engine::Ref<engine::Transform>(target);
  const float s = CalculatorScale() * scaleRatio;
  target->SetLocalScale({s, s, s});
}

float ScaleFromTwoRectTransform::CalculatorScale() const {
  // A missing rectangle yields the neutral 1, so the target ends up at scaleRatio itself.
  if (!rectA || !rectB) return 1.0f;
  const engine::Rect a = rectA->rect(), b = rectB->rect();
  // Keeps the divisions below from dividing by zero when B has no extent.
  if (b.width == 0 || b.height == 0) return 1.0f;
  if (displayLogger) {
    GameLogger::LogColor("Scale Rect A : ", ColorLogger::Cyan0073e6(), a.width, "--", a.height);
    GameLogger::LogColor("Scale Rect B : ", ColorLogger::Cyan0073e6(), b.width, "--", b.height);
  }
  const float widthRatio = a.width / b.width;
  const float heightRatio = a.height / b.height;
  float result = 0;
  // For A of 600 x 300 and B of 400 x 400 the ratios are 1.5 and 0.75: the minimum keeps B's
  // scaled size within A, the maximum makes it cover A.
  switch (scaleMode) {
    case ScaleMode::Min_Between_Width_And_Height:
      result = widthRatio < heightRatio ? widthRatio : heightRatio;
      break;
    case ScaleMode::Max_Between_Width_And_Height:
      result = widthRatio > heightRatio ? widthRatio : heightRatio;
      break;
    case ScaleMode::Width_Only:
      result = widthRatio;
      break;
    case ScaleMode::Height_Only:
      result = heightRatio;
      break;
  }
  if (displayLogger)
    GameLogger::LogColor("Scale Result : ", ColorLogger::Cyan0073e6(), widthRatio, "--", heightRatio, "--", result);
  return result;
}

}  // namespace ZK_UI_Display
