/*
 * Turns a time in seconds into label text, in one of two formats chosen by _isDisplayOnlySecond.
 * In_Time_Remain takes a single float, so it fits a callback list such as the remaining-time one
 * of TimeLimited.
 */
#include "game/Utility/Time/TimeLimitedText.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/reflect/Registry.h"
#include "game/Utility/StringBuilderUtility.h"

namespace ZK_Time {

void TimeLimitedText::Register(engine::Registry& r) {
  using Self = TimeLimitedText;
  r.Add<Self, engine::Component>("ZK_Time::TimeLimitedText")
      .Field("_isDisplayOnlySecond", &Self::_isDisplayOnlySecond)
      .Field("timeText", &Self::timeText)
      .Method("In_Time_Remain", &Self::In_Time_Remain);
}

void TimeLimitedText::In_Time_Remain(float time) {
  if (!timeText) return;
  if (!_isDisplayOnlySecond) {
    timeText->SetText(StringBuilderUtility::TimeMinuteSecond(time));
    return;
  }
  // Halves go to the even neighbour; a time beyond the integer range is held at its end.
  const double rounded = std::nearbyint(static_cast<double>(time));
  // Stays 0 for NaN, which fails both range comparisons and the last test. In the default rounding
  // mode 2.5 shows as 2 and 3.5 as 4.
  std::int32_t seconds = 0;
  // The range is checked before the cast, since converting an out-of-range double to an integer is
  // undefined behaviour.
  if (rounded >= std::numeric_limits<std::int32_t>::max())
    seconds = std::numeric_limits<std::int32_t>::max();
  else if (rounded <= std::numeric_limits<std::int32_t>::min())
    seconds = std::numeric_limits<std::int32_t>::min();
  else if (!std::isnan(rounded))
    seconds = static_cast<std::int32_t>(rounded);
  timeText->SetText(StringBuilderUtility::Append(seconds));
}

}  // namespace ZK_Time
