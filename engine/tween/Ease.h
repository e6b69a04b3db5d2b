#pragma once
// Easing curves of the tween library. Authored data stores an Ease by number, so the
// numbering below is a data contract: append only, never reorder.

#include <string_view>

namespace engine {

enum class Ease : int {
  Unset = 0,  // nothing chosen: evaluates as the library default, OutQuad
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
  Flash = 32,
  InFlash = 33,
  OutFlash = 34,
  InOutFlash = 35,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for t01 in [0, 1]; t01 is clamped first (NaN counts as 0), and every
// curve returns exactly 0 at 0 and exactly 1 at 1. Between the ends Back and Elastic
// leave [0, 1] on purpose. A number outside the enumeration evaluates as the default.
//
// overshootOrAmplitude and period mean, per family:
// - Back: the overshoot (1.70158 gives the classic 10 % overshoot); InOutBack scales it
//   by 1.525 as the usual formulation does.
// - Elastic: the amplitude (below 1 counts as 1) and the period of the oscillation
//   (0 or less picks 0.3, or 0.45 for InOutElastic).
// - Flash: the number of flashes, i.e. how many times the value reaches 1, rounded to
//   the nearest whole number, at least 1 (the default 1.70158 gives 2: 0 -> 1 -> 0 -> 1).
//   The value runs a straight line between 0 and 1 on each leg and ends at 1. Flash
//   spaces the legs evenly in time; InFlash starts slow and flashes faster and faster
//   (time warped by InQuad), OutFlash the reverse (OutQuad), InOutFlash both (InOutQuad).
//   period is not used by the flash curves.
// - Every other curve ignores both.
float Evaluate(Ease ease, float t01, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

// Names as authored data spells them ("OutQuad"), case-sensitive.
bool EaseFromName(std::string_view name, Ease& out);
// "Unknown" for a number outside the enumeration.
const char* EaseName(Ease ease);
// Valid numbers are 0 .. EaseCount() - 1.
int EaseCount();

}  // namespace engine
