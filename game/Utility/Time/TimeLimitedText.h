#pragma once
// Shows a countdown's remaining time on a label: minutes and seconds, or whole seconds.

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace ZK_Time {

class TimeLimitedText : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void In_Time_Remain(float time);

  bool _isDisplayOnlySecond = false;
  engine::Ref<engine::Text> timeText;
};

}  // namespace ZK_Time
