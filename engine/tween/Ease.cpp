#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

constexpr std::array<const char*, 36> kNames = {
    "Unset",        "Linear",      "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic",     "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",   "InOutQuart",
    "InQuint",      "OutQuint",    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo",  "InCirc",
    "OutCirc",      "InOutCirc",   "InElastic",  "OutElastic",   "InOutElastic", "InBack",   "OutBack",
    "InOutBack",    "InBounce",    "OutBounce",  "InOutBounce",  "Flash",      "InFlash",    "OutFlash",
    "InOutFlash"};

float OutBounce(float t) {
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

float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Shift that makes the sine start at the rest position for the given amplitude.
float ElasticShift(float& amplitude, float period) {
  if (!(amplitude >= 1)) {
    amplitude = 1;
    return period / 4;
  }
  return period / kTwoPi * std::asin(1 / amplitude);
}

float InElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  t -= 1;
  return -(amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
}

float OutElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f;
  const float s = ElasticShift(amplitude, period);
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
}

float InOutElastic(float t, float amplitude, float period) {
  if (!(period > 0)) period = 0.3f * 1.5f;
  const float s = ElasticShift(amplitude, period);
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (amplitude * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / period));
  return amplitude * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }

float OutBack(float t, float s) {
  t -= 1;
  return t * t * ((s + 1) * t + s) + 1;
}

float InOutBack(float t, float s) {
  s *= 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Triangle wave over an odd number of legs, so it always ends at 1.
float FlashWave(float t, float flashesWanted) {
  int flashes = 1;
  if (flashesWanted >= 1000) {
    flashes = 1000;
  } else if (flashesWanted >= 1) {
    flashes = static_cast<int>(std::lround(flashesWanted));
  }
  const int legs = 2 * flashes - 1;
  const float x = t * static_cast<float>(legs);
  const int leg = std::min(static_cast<int>(x), legs - 1);
  const float f = x - static_cast<float>(leg);
  return leg % 2 == 0 ? f : 1 - f;
}

float InQuad(float t) { return t * t; }
float OutQuad(float t) { return t * (2 - t); }
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2; }

// In/out pair from an "in" power curve: the second half mirrors the first.
float InOutPow(float t, int n) {
  if (t < 0.5f) return std::pow(2 * t, static_cast<float>(n)) / 2;
  return 1 - std::pow(2 - 2 * t, static_cast<float>(n)) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return InQuad(t);
    case Ease::Unset:
    case Ease::OutQuad: return OutQuad(t);
    case Ease::InOutQuad: return InOutQuad(t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      const float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = t - 1;
      return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
      const float u = 2 - 2 * t;
      return (std::sqrt(1 - u * u) + 1) / 2;
    }
    case Ease::InElastic: return InElastic(t, overshootOrAmplitude, period);
    case Ease::OutElastic: return OutElastic(t, overshootOrAmplitude, period);
    case Ease::InOutElastic: return InOutElastic(t, overshootOrAmplitude, period);
    case Ease::InBack: return InBack(t, overshootOrAmplitude);
    case Ease::OutBack: return OutBack(t, overshootOrAmplitude);
    case Ease::InOutBack: return InOutBack(t, overshootOrAmplitude);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2) / 2 : OutBounce(t * 2 - 1) / 2 + 0.5f;
    case Ease::Flash: return FlashWave(t, overshootOrAmplitude);
    case Ease::InFlash: return FlashWave(InQuad(t), overshootOrAmplitude);
    case Ease::OutFlash: return FlashWave(OutQuad(t), overshootOrAmplitude);
    case Ease::InOutFlash: return FlashWave(InOutQuad(t), overshootOrAmplitude);
  }
  return OutQuad(t);
}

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
