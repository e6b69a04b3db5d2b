/*
 * Checks the easing curves as plain functions from progress to shaped progress, and the lookup
 * between curves, names and numbers. Evaluate is tested from several sides: exact end points,
 * hand-computed values, relations within a family, and range. The lookup tests go both ways
 * between EaseName and EaseFromName, including input that has no curve. The tests keep no state
 * between them, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// Absolute tolerance for computed curve values. End points are compared exactly instead.
constexpr float kTol = 1e-5f;

// Takes any int, so the tests can loop over curves by number and also pass numbers outside the
// valid range, such as -1 or EaseCount().
Ease EaseAt(int n) { return static_cast<Ease>(n); }

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Pairs of overshoot and period. Each pair is tried on every curve, so neither parameter may
  // shift an end point, whether or not the curve uses it.
  const float params[][2] = {{kDefaultOvershoot, 0}, {0, 0}, {3, 0.2f}, {0.5f, 1}};
  for (int n = 0; n < EaseCount(); ++n) {
    for (const auto& p : params) {
      SCOPED_TRACE(std::string(EaseName(EaseAt(n))) + " overshoot " + std::to_string(p[0]));
      // Exact equality is intended: a curve that ended at 0.9999999 would leave the animated value
      // just short of its target.
      EXPECT_EQ(Evaluate(EaseAt(n), 0, p[0], p[1]), 0.0f);
      EXPECT_EQ(Evaluate(EaseAt(n), 1, p[0], p[1]), 1.0f);
      // Progress outside 0 to 1 is clamped to the nearer end, even for curves that overshoot in
      // between.
      EXPECT_EQ(Evaluate(EaseAt(n), -0.5f, p[0], p[1]), 0.0f);
      EXPECT_EQ(Evaluate(EaseAt(n), 1.5f, p[0], p[1]), 1.0f);
      // NaN fails both t < 0 and t > 1, so a clamp built on those two comparisons alone would let
      // it through. It has to count as the start.
      EXPECT_EQ(Evaluate(EaseAt(n), std::numeric_limits<float>::quiet_NaN(), p[0], p[1]), 0.0f);
    }
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float overshoot;
    float period;
    float expected;
  };
  // The expected values can be worked out by hand. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
  // and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. A flash count of n gives 2n - 1 straight legs,
  // so 3 flashes make five legs of 0.2 each: the value is 1 at t = 0.2 and back to 0 at t = 0.4.
  const Case cases[] = {
      {Ease::Linear, 0.3f, kDefaultOvershoot, 0, 0.3f},
      {Ease::InQuad, 0.5f, kDefaultOvershoot, 0, 0.25f},
      {Ease::OutQuad, 0.5f, kDefaultOvershoot, 0, 0.75f},
      {Ease::InOutQuad, 0.25f, kDefaultOvershoot, 0, 0.125f},
      {Ease::InCubic, 0.5f, kDefaultOvershoot, 0, 0.125f},
      {Ease::OutCubic, 0.5f, kDefaultOvershoot, 0, 0.875f},
      {Ease::InQuart, 0.5f, kDefaultOvershoot, 0, 0.0625f},
      {Ease::InQuint, 0.5f, kDefaultOvershoot, 0, 0.03125f},
      {Ease::OutSine, 0.5f, kDefaultOvershoot, 0, 0.70710678f},
      {Ease::InOutSine, 0.25f, kDefaultOvershoot, 0, 0.14644661f},
      {Ease::InExpo, 0.5f, kDefaultOvershoot, 0, 0.03125f},
      {Ease::InCirc, 0.6f, kDefaultOvershoot, 0, 0.2f},
      {Ease::OutBounce, 0.5f, kDefaultOvershoot, 0, 0.765625f},
      {Ease::InBack, 0.5f, kDefaultOvershoot, 0, -0.0876975f},
      {Ease::InBack, 0.5f, 0, 0, 0.125f},  // no overshoot: plain cubic
      {Ease::OutElastic, 0.5f, 1, 0.3f, 1.015625f},
      {Ease::OutElastic, 0.5f, 1, 0, 1.015625f},  // period 0 picks 0.3
      {Ease::InElastic, 0.5f, 1, 0.3f, -0.015625f},
      {Ease::InOutElastic, 0.5f, kDefaultOvershoot, 0, 0.5f},
      {Ease::InOutElastic, 0.75f, 1, 0.45f, 0.988031f},
      {Ease::InOutElastic, 0.75f, 1, 0, 0.988031f},  // period 0 picks 0.45 here
      // Flash: overshoot is the number of times the value reaches 1.
      {Ease::Flash, 1.0f / 3, kDefaultOvershoot, 0, 1},  // rounds to 2: 0 -> 1 -> 0 -> 1
      {Ease::Flash, 2.0f / 3, kDefaultOvershoot, 0, 0},
      {Ease::Flash, 0.5f, kDefaultOvershoot, 0, 0.5f},
      {Ease::Flash, 0.3f, 1, 0, 0.3f},  // one flash is a straight line
      {Ease::Flash, 0.3f, 0, 0, 0.3f},  // fewer than one counts as one
      {Ease::Flash, 0.2f, 3, 0, 1},
      {Ease::Flash, 0.4f, 3, 0, 0},
      {Ease::InFlash, std::sqrt(1.0f / 3), kDefaultOvershoot, 0, 1},
      {Ease::OutFlash, 1 - std::sqrt(1.0f / 3), kDefaultOvershoot, 0, 0},  // OutQuad of it is 2/3
      {Ease::InOutFlash, std::sqrt(1.0f / 6), kDefaultOvershoot, 0, 1},    // InOutQuad of it is 1/3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(Evaluate(c.ease, c.t, c.overshoot, c.period), c.expected, kTol);
  }
}

// Out mirrors In, and InOut is In then Out squeezed into halves: catches a slip in any
// one of the three formulas of a family.
TEST(EaseTest, FamiliesAreConsistent) {
  struct Family {
    Ease in, out, inOut;
    float overshoot;
    float period;
    float inOutOvershoot;  // what the halves of InOut use
    // False for the elastic row, which skips the mirror check but still goes through the check of
    // the InOut halves.
    bool outMirrorsIn;
  };
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, kDefaultOvershoot, 0, kDefaultOvershoot, true},
      {Ease::InBack, Ease::OutBack, Ease::InOutBack, kDefaultOvershoot, 0, kDefaultOvershoot * 1.525f, true},
      {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, 1.2f, 0.4f, 1.2f, false},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(EaseName(f.in));
    // Samples 0.05, 0.15 up to about 0.95, which keeps clear of both ends and of the seam at 0.5.
    for (float t = 0.05f; t < 1; t += 0.1f) {
      if (f.outMirrorsIn) {
        EXPECT_NEAR(Evaluate(f.out, t, f.overshoot, f.period), 1 - Evaluate(f.in, 1 - t, f.overshoot, f.period), kTol);
      }
      // For InOutQuad at t = 0.25 this gives InQuad(0.5) / 2 = 0.125, and at t = 0.75 it gives 0.5
      // + OutQuad(0.5) / 2 = 0.875.
      const float half = t < 0.5f ? Evaluate(f.in, 2 * t, f.inOutOvershoot, f.period) / 2
                                  : 0.5f + Evaluate(f.out, 2 * t - 1, f.inOutOvershoot, f.period) / 2;
      // InOut gets the plain overshoot while its halves were given inOutOvershoot, so for Back
      // this also pins that Evaluate applies the 1.525 factor itself.
      EXPECT_NEAR(Evaluate(f.inOut, t, f.overshoot, f.period), half, kTol) << "t " << t;
    }
  }
}

TEST(EaseTest, OvershootingCurvesLeaveTheUnitRange) {
  // Each extreme starts on the far side of what is expected, so the first samples replace it.
  float backMax = 0, elasticMax = 0, bounceMin = 1, bounceMax = 0;
  for (float t = 0.01f; t < 1; t += 0.01f) {
    backMax = std::max(backMax, Evaluate(Ease::OutBack, t));
    elasticMax = std::max(elasticMax, Evaluate(Ease::OutElastic, t));
    bounceMin = std::min(bounceMin, Evaluate(Ease::OutBounce, t));
    bounceMax = std::max(bounceMax, Evaluate(Ease::OutBounce, t));
  }
  // The curve is sampled in steps of 0.01 and the true peak may lie between two samples, hence the
  // wider tolerance.
  EXPECT_NEAR(backMax, 1.1f, 0.005f);  // the classic 10 % overshoot
  EXPECT_GT(elasticMax, 1.05f);
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f);
}

TEST(EaseTest, UnsetAndUnknownNumbersEvaluateAsOutQuad) {
  for (float t : {0.1f, 0.5f, 0.9f}) {
    EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
    // EaseCount() is one past the last valid number, and -1 below is just under the first.
    EXPECT_EQ(Evaluate(EaseAt(EaseCount()), t), Evaluate(Ease::OutQuad, t));
    EXPECT_EQ(Evaluate(EaseAt(-1), t), Evaluate(Ease::OutQuad, t));
  }
}

TEST(EaseTest, NamesAndNumbersMatchAuthoredData) {
  // Pins literal numbers, so inserting or reordering curves fails here even though the round trip
  // below would still pass.
  const std::pair<const char*, int> pinned[] = {{"Unset", 0},      {"Linear", 1},      {"InOutSine", 4},
                                                {"OutQuad", 6},    {"InOutCubic", 10}, {"OutQuint", 15},
                                                {"InOutExpo", 19}, {"InElastic", 23},  {"OutBack", 27},
                                                {"OutBounce", 30}, {"Flash", 32},      {"InOutFlash", 35}};
  for (const auto& [name, number] : pinned) {
    Ease e = Ease::Linear;
    ASSERT_TRUE(EaseFromName(name, e)) << name;
    EXPECT_EQ(static_cast<int>(e), number) << name;
    EXPECT_STREQ(EaseName(EaseAt(number)), name);
  }
  // Numbers run from 0 (Unset) to 35 (InOutFlash). A new curve has to raise this count.
  EXPECT_EQ(EaseCount(), 36);
  // The round trip also proves that names are unique: two numbers sharing a name could not both
  // come back as themselves.
  for (int n = 0; n < EaseCount(); ++n) {
    Ease e = Ease::Unset;
    ASSERT_TRUE(EaseFromName(EaseName(EaseAt(n)), e)) << n;
    EXPECT_EQ(static_cast<int>(e), n);
  }
}

TEST(EaseTest, UnknownNamesAreRefusedAndLeaveTheOutputAlone) {
  // Covers wrong case, a trailing space, a family name without its prefix and a valid name with a
  // letter added. "Unknown" is what EaseName returns for a bad number, and it must not be read
  // back as a curve.
  for (const char* name : {"", "outquad", "OutQuad ", "Unknown", "Quad", "InOutFlashX"}) {
    // Starts from a value that is neither Unset nor the first real curve, so a refused lookup that
    // still wrote a default would show.
    Ease e = Ease::InBounce;
    EXPECT_FALSE(EaseFromName(name, e)) << '"' << name << '"';
    EXPECT_EQ(e, Ease::InBounce);
  }
  EXPECT_STREQ(EaseName(EaseAt(EaseCount())), "Unknown");
  EXPECT_STREQ(EaseName(EaseAt(-3)), "Unknown");
}

}  // namespace
}  // namespace engine
