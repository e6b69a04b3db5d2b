#pragma once
// The world's shared random generator; seedable so runs repeat.

#include <cstdint>
#include <random>

#include "engine/core/UniformDraw.h"

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
  void Seed(uint32_t seed) { gen_.seed(seed); }
  // Integer in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return draw::Between(gen_, min, maxExclusive - 1);
  }
  // Float in [min, max] (inclusive, as game code expects of float ranges).
  float Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * value();
  }
  float value() { return draw::UnitFloat(gen_); }

 private:
  std::mt19937 gen_;
};

}  // namespace engine
