#pragma once
// Where content sits inside a rectangle: rows upper, middle, lower; columns left, center, right.

#include <utility>

#include "engine/reflect/Codec.h"

namespace engine {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// 0 (left/upper), 0.5 or 1 (right/lower) along axis 0 (horizontal) or 1 (vertical, from the top).
inline float AlignmentOnAxis(TextAnchor a, int axis) {
  const int v = static_cast<int>(a);
  if (v < 0 || v > 8) return 0;
  return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

template <>
struct EnumNames<TextAnchor> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, TextAnchor> names[] = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
};

}  // namespace engine
