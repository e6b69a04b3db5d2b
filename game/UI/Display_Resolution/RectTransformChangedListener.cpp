#include "game/UI/Display_Resolution/RectTransformChangedListener.h"

#include <cstdio>

#include "engine/reflect/Registry.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_UI_Display {

namespace {
// A vector as the engine's log shows one: "(x.xx, y.yy)".
std::string VectorText(std::initializer_list<float> v) {
  std::string s = "(";
  char buf[32];
  for (float f : v) {
    // Before the first number the string holds just the bracket, so separators start with the
    // second: {1, 2.5} becomes "(1.00, 2.50)".
    std::snprintf(buf, sizeof buf, "%s%.2f", s.size() > 1 ? ", " : "", static_cast<double>(f));
    s += buf;
  }
  return s + ")";
}
}  // namespace

void RectTransformChangedListener::Register(engine::Registry& r) {
  using Self = RectTransformChangedListener;
  r.Add<Self, engine::Component>("ZK_UI_Display::RectTransformChangedListener")
      .Field("displayLogger", &Self::displayLogger)
      .Field("OnRectTransformDimensionsChangeExtended", &Self::OnRectTransformDimensionsChangeExtended);
}

void RectTransformChangedListener::OnRectTransformDimensionsChange() {
  if (!myRect) myRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
  if (displayLogger)
    GameLogger::LogColor(
        "[OnRectTransformDimensionsChange] ", ColorLogger::Green00e673(), gameObject()->name(), "--",
        VectorText({transform()->position().x, transform()->position().y, transform()->position().z}), "---",
        VectorText({myRect ? myRect->anchoredPosition().x : 0, myRect ? myRect->anchoredPosition().y : 0}));
  OnRectTransformDimensionsChangeExtended.Invoke();
}

}  // namespace ZK_UI_Display
