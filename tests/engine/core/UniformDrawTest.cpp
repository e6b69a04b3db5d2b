#include <gtest/gtest.h>

#include <random>

#include "engine/core/UniformDraw.h"

namespace {

using namespace engine;

// The first draws of the default seed, as the desktop build has always drawn them; the
// browser build, on another standard library, must draw the same.
TEST(UniformDraw, TheDefaultSeedDrawsTheSameEverywhere) {
  std::mt19937 g(5489u);
  for (const int expected : {2, 0, 2, 2}) EXPECT_EQ(draw::Between(g, 0, 2), expected);
  for (const int expected : {126982, 968868, 913376}) EXPECT_EQ(draw::Between(g, -5, 1000000), expected);
  for (const float expected : {0.22103405f, 0.632359266f, 0.30816704f}) EXPECT_EQ(draw::UnitFloat(g), expected);
  for (const double expected : {0.54722059636785192, 0.1883819760471811, 0.99288130191780666})
    EXPECT_EQ(draw::UnitDouble(g), expected);
}

TEST(UniformDraw, StaysInsideItsRange) {
  std::mt19937 g(3);
  for (int i = 0; i < 10000; ++i) {
    const int v = draw::Between(g, -3, 3);
    ASSERT_TRUE(v >= -3 && v <= 3) << v;
    ASSERT_EQ(draw::Between(g, 7, 7), 7);
    const float f = draw::UnitFloat(g);
    ASSERT_TRUE(f >= 0.0f && f < 1.0f) << f;
  }
}

#if defined(__GLIBCXX__)
// Where the standard library is the desktop's, every draw is its own.
TEST(UniformDraw, MatchesTheDesktopsLibrary) {
  std::mt19937 a(11), b(11);
  const int ranges[][2] = {{0, 1}, {0, 2}, {-5, 5}, {0, 999}, {1, 1 << 30}, {-2147483647 - 1, 2147483647}};
  for (int i = 0; i < 5000; ++i) {
    for (const auto& r : ranges)
      ASSERT_EQ(draw::Between(a, r[0], r[1]), std::uniform_int_distribution<int>(r[0], r[1])(b));
    ASSERT_EQ(draw::Between<size_t>(a, 0, 5), std::uniform_int_distribution<size_t>(0, 5)(b));
    ASSERT_EQ(draw::UnitFloat(a), std::uniform_real_distribution<float>(0.0f, 1.0f)(b));
    ASSERT_EQ(draw::UnitDouble(a), std::uniform_real_distribution<double>(0.0, 1.0)(b));
  }
}
#endif

}  // namespace
