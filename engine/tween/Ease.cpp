/*
 * Picks an easing curve at run time and converts eases to and from names. An ease's number indexes
 * both tables: the names are listed by hand in enumeration order, the curves generated from the
 * numbers.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/tween/EaseCurves.h"

namespace engine {
namespace {

// A missing entry would still compile, leaving a null pointer at the end for EaseFromName to
// compare.
constexpr std::array<const char*, 36> kNames = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
    "Flash",      "InFlash",      "OutFlash",   "InOutFlash"};

template <int... N>
constexpr std::array<float (*)(float, float, float), sizeof...(N)> CurveTable(std::integer_sequence<int, N...>) {
  return {&curves::Curve<N>...};
}
constexpr auto kCurves = CurveTable(std::make_integer_sequence<int, curves::kCount>{});

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // Negated so that NaN, which fails every comparison, also returns here.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  // CurveIndex keeps the index inside the table: 0, -1 and 36 all become 6, OutQuad.
  return kCurves[static_cast<size_t>(curves::CurveIndex(ease))](t, overshootOrAmplitude, period);
}

// When no name matches, `out` is left unchanged.
bool EaseFromName(std::string_view name, Ease& out) {
  for (int i = 0; i < EaseCount(); ++i) {
    if (name == kNames[static_cast<size_t>(i)]) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

const char* EaseName(Ease ease) {
  const int n = static_cast<int>(ease);
  return n >= 0 && n < EaseCount() ? kNames[static_cast<size_t>(n)] : "Unknown";
}

int EaseCount() { return static_cast<int>(kNames.size()); }

}  // namespace engine
