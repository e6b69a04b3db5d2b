#pragma once
// Uniform draws from a std::mt19937 that come out the same under every standard library.
// The engine's generator is standard, but std::uniform_int_distribution and
// std::uniform_real_distribution are each library's own: a seeded run drew other numbers
// in the browser build (libc++) than on the desktop (libstdc++). These are libstdc++'s
// algorithms, so the desktop's seeded runs stay as they were.

#include <cmath>
#include <cstdint>
#include <random>

namespace engine::draw {

// A whole number in [0, n) for n >= 1 (Lemire's multiply and reject); n == 0 stands for
// 2^32, the generator's word itself.
inline std::uint32_t Below(std::mt19937& g, std::uint32_t n) {
  if (n == 0) return static_cast<std::uint32_t>(g());
  std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
    while (low < threshold) {
      product = std::uint64_t{static_cast<std::uint32_t>(g())} * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

// A whole number in [min, max] (min <= max): std::uniform_int_distribution<T>(min, max).
template <class T>
T Between(std::mt19937& g, T min, T max) {
  const auto span = static_cast<std::uint32_t>(static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min));
  return static_cast<T>(static_cast<std::uint64_t>(min) + Below(g, span + 1));
}

// [0, 1): std::generate_canonical, as std::uniform_real_distribution<T>(0, 1) draws it:
// one word for a float, two for a double, and just below 1 where rounding reached it.
inline float UnitFloat(std::mt19937& g) {
  const float v = static_cast<float>(static_cast<std::uint32_t>(g())) / 4294967296.0f;
  return v >= 1.0f ? std::nextafter(1.0f, 0.0f) : v;
}

inline double UnitDouble(std::mt19937& g) {
  double sum = static_cast<double>(static_cast<std::uint32_t>(g()));
  sum += static_cast<double>(static_cast<std::uint32_t>(g())) * 4294967296.0;
  const double v = sum / 18446744073709551616.0;
  return v >= 1.0 ? std::nextafter(1.0, 0.0) : v;
}

}  // namespace engine::draw
