#pragma once
// The easing curves as inline functions, one per Ease, so a tween loop that runs many
// tweens of one ease inlines its curve once; Evaluate uses the same code.

#include <algorithm>
#include <cmath>

#include "engine/tween/Ease.h"

namespace engine::curves {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kHalfPi = kPi / 2;
inline constexpr float kTwoPi = kPi * 2;
// Sizes the curve tables and the tween engine's group keys, so it must grow with the enum. A
// number without its own branch in Curve falls through to OutQuad.
inline constexpr int kCount = 36;  // Unset .. InOutFlash

inline float OutBounce(float t) {
  // Four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches 1 at t =
  // 1/2.75. Each later one is centred on its low point and lifted to meet 1 at its borders: the
  // second is 0.5/2.75 wide on either side, giving 0.25 + 0.75 = 1.
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

inline float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Shift that makes the sine start at the rest position for the given amplitude.
inline float ElasticShift(float& amplitude, float period) {
  // The negated test also catches NaN. Amplitude is raised in place because asin(1 / amplitude)
  // has no value below 1, and the callers multiply by it afterwards. At 1 the general formula
  // gives the same period / 4.
  if (!(amplitude >= 1)) {
    amplitude = 1;
    return period / 4;
  }
  return period / kTwoPi * std::asin(1 / amplitude);
}

inline float InElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  // Time now runs from -1 to 0, so the envelope grows from 2^-10 to 1. At 0 the shift makes the
  // sine -1 / amplitude, which brings the result to 1.
  t -= 1;
  return -(amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
}

inline float OutElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  // Starts at 0, but at t = 1 the envelope is still 2^-10, so the exact end relies on the caller's
  // clamp.
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

inline float InOutElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f * 1.5f;
  const float s = ElasticShift(amplitude, period);
  // Time becomes -1 to 1, and both halves give 0.5 where they meet at 0.
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

// Negative while t is below s / (s + 1), about 0.63 for the default 1.70158.
inline float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }

inline float OutBack(float t, float s) {
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

inline float InOutBack(float t, float s) {
  s *= 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  // Measures from the end, so t = -1 at the join, where both halves give 0.5.
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Triangle wave over an odd number of legs, so it always ends at 1.
inline float FlashWave(float t, float flashesWanted) {
  int flashes = 1;
  // The cap comes before rounding so a huge request cannot overflow the int. NaN fails both tests
  // and leaves one flash.
  if (flashesWanted >= 1000) {
    flashes = 1000;
  } else if (flashesWanted >= 1) {
    flashes = static_cast<int>(std::lround(flashesWanted));
  }
  // Two flashes make three legs: up, down, up. At t = 0.5, x is 1.5, so leg 1 is half done and the
  // value is 0.5.
  const int legs = 2 * flashes - 1;
  const float x = t * static_cast<float>(legs);
  // If x reaches the leg count, this stays on the last rising leg with f = 1 instead of starting a
  // falling one.
  const int leg = std::min(static_cast<int>(x), legs - 1);
  const float f = x - static_cast<float>(leg);
  return leg % 2 == 0 ? f : 1 - f;
}

inline float InQuad(float t) { return t * t; }
inline float OutQuad(float t) { return t * (2 - t); }
inline float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2; }

// In/out pair from an "in" power curve: the second half mirrors the first.
inline float InOutPow(float t, int n) {
  if (t < 0.5f) return std::pow(2 * t, static_cast<float>(n)) / 2;
  return 1 - std::pow(2 - 2 * t, static_cast<float>(n)) / 2;
}

// The curve of ease number N for t strictly between 0 and 1.
template <int N>
inline float Curve(float t, [[maybe_unused]] float a, [[maybe_unused]] float p) {
  constexpr Ease e = static_cast<Ease>(N);
  if constexpr (e == Ease::Linear)
    return t;
  else if constexpr (e == Ease::InSine)
    return 1 - std::cos(t * kHalfPi);
  else if constexpr (e == Ease::OutSine)
    return std::sin(t * kHalfPi);
  else if constexpr (e == Ease::InOutSine)
    return -0.5f * (std::cos(kPi * t) - 1);
  else if constexpr (e == Ease::InQuad)
    return InQuad(t);
  else if constexpr (e == Ease::InOutQuad)
    return InOutQuad(t);
  else if constexpr (e == Ease::InCubic)
    return t * t * t;
  else if constexpr (e == Ease::OutCubic) {
    const float u = t - 1;
    return u * u * u + 1;
  } else if constexpr (e == Ease::InOutCubic)
    return InOutPow(t, 3);
  else if constexpr (e == Ease::InQuart)
    return t * t * t * t;
  else if constexpr (e == Ease::OutQuart) {
    const float u = t - 1;
    return 1 - u * u * u * u;
  } else if constexpr (e == Ease::InOutQuart)
    return InOutPow(t, 4);
  else if constexpr (e == Ease::InQuint)
    return t * t * t * t * t;
  else if constexpr (e == Ease::OutQuint) {
    const float u = t - 1;
    return u * u * u * u * u + 1;
  } else if constexpr (e == Ease::InOutQuint)
    return InOutPow(t, 5);
  else if constexpr (e == Ease::InExpo)
    return std::exp2(10 * t - 10);
  else if constexpr (e == Ease::OutExpo)
    return 1 - std::exp2(-10 * t);
  else if constexpr (e == Ease::InOutExpo)
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
  else if constexpr (e == Ease::InCirc)
    return 1 - std::sqrt(1 - t * t);
  else if constexpr (e == Ease::OutCirc) {
    const float u = t - 1;
    return std::sqrt(1 - u * u);
  } else if constexpr (e == Ease::InOutCirc) {
    if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
    const float u = 2 - 2 * t;
    return (std::sqrt(1 - u * u) + 1) / 2;
  } else if constexpr (e == Ease::InElastic)
    return InElastic(t, a, p);
  else if constexpr (e == Ease::OutElastic)
    return OutElastic(t, a, p);
  else if constexpr (e == Ease::InOutElastic)
    return InOutElastic(t, a, p);
  else if constexpr (e == Ease::InBack)
    return InBack(t, a);
  else if constexpr (e == Ease::OutBack)
    return OutBack(t, a);
  else if constexpr (e == Ease::InOutBack)
    return InOutBack(t, a);
  else if constexpr (e == Ease::InBounce)
    return InBounce(t);
  else if constexpr (e == Ease::OutBounce)
    return OutBounce(t);
  else if constexpr (e == Ease::InOutBounce)
    return t < 0.5f ? InBounce(t * 2) / 2 : OutBounce(t * 2 - 1) / 2 + 0.5f;
  else if constexpr (e == Ease::Flash)
    return FlashWave(t, a);
  else if constexpr (e == Ease::InFlash)
    return FlashWave(InQuad(t), a);
  else if constexpr (e == Ease::OutFlash)
    return FlashWave(OutQuad(t), a);
  else if constexpr (e == Ease::InOutFlash)
    return FlashWave(InOutQuad(t), a);
  else
    return OutQuad(t);  // Unset and OutQuad
}

// Curves that are a few multiplications, safe for any t: worth working out also where
// the clamp throws them away.
template <int N>
inline constexpr bool kPolynomial = [] {
  constexpr Ease e = static_cast<Ease>(N);
  return e == Ease::Unset || e == Ease::Linear || e == Ease::InQuad || e == Ease::OutQuad || e == Ease::InCubic ||
         e == Ease::OutCubic || e == Ease::InQuart || e == Ease::OutQuart || e == Ease::InQuint || e == Ease::OutQuint;
}();

// Clamps as Evaluate does: exactly 0 at and below 0 (and for NaN), exactly 1 from 1 on.
// For a polynomial the clamp is two selects after the curve, so a loop over many tweens
// of that curve has no branch and the compiler can vectorise it.
template <int N>
inline float Eased(float t, float a, float p) {
  if constexpr (kPolynomial<N>) {
    const float c = Curve<N>(t, a, p);
    const float upper = t >= 1 ? 1.0f : c;
    return t > 0 ? upper : 0.0f;
  } else {
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve<N>(t, a, p);
  }
}

// The number whose curve an ease uses: Unset and numbers outside the enumeration are OutQuad.
inline int CurveIndex(Ease ease) {
  const int n = static_cast<int>(ease);
  return n <= 0 || n >= kCount ? static_cast<int>(Ease::OutQuad) : n;
}

}  // namespace engine::curves
