/*
 * Pins the exact text produced for floats, doubles, integers, colours and strings of raw bytes.
 * Most tests run a table of inputs beside their expected text, chosen around the points where the
 * form changes: the switch to an exponent, rounding up to the next digit, the ends of a type's
 * range and malformed bytes.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/TextFormat.h"

namespace {

using engine::text::ColorHex;
using engine::text::FormatDouble;
using engine::text::FormatFloat;
using engine::text::FormatInt;

struct FloatCase {
  float value;
  const char* text;
};

// Trailing zeros are dropped, and the exponent form begins at 1E+07 and below 0.0001. So 1234567
// stays plain, while 12345678 has a digit too many and rounds to 1.234568E+07. Zero keeps its
// sign, NaN does not.
TEST(TextFormat, FloatTakesTheGeneralFormWithSevenDigits) {
  const float inf = std::numeric_limits<float>::infinity();
  const FloatCase cases[] = {
      {2.5f, "2.5"},
      {3.0f, "3"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {12345678.0f, "1.234568E+07"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {10000000.0f, "1E+07"},
      {1.99999988f, "2"},  // the largest float below 2 rounds up to it
      {0.0001f, "0.0001"},
      {0.00012345678f, "0.0001234568"},
      {1e-5f, "1E-05"},
      {0.1f, "0.1"},
      {100.0f, "100"},
      {-2.5f, "-2.5"},
      {0.0f, "0"},
      {-0.0f, "-0"},
      {FLT_MAX, "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::nanf(""), "NaN"},
      {-std::nanf(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << "expected " << c.text;
}

// The same form with fifteen digits: the eighteen digits of 123456789012345678 are rounded to
// 1.23456789012346 and given an exponent.
TEST(TextFormat, DoubleKeepsFifteenDigits) {
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(FormatDouble(123456789012345678.0), "1.23456789012346E+17");
  EXPECT_EQ(FormatDouble(1e-300), "1E-300");
  EXPECT_EQ(FormatDouble(-std::numeric_limits<double>::infinity()), "-Infinity");
}

TEST(TextFormat, IntIsPlainDecimal) {
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  // The magnitude of the smallest value does not fit in a long long, so formatting it by negating
  // first would overflow.
  EXPECT_EQ(FormatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
  EXPECT_EQ(FormatInt(std::numeric_limits<long long>::max()), "9223372036854775807");
}

struct ColorCase {
  float r, g, b, a;
  const char* hex;
};

// Each channel is clamped to 0..1, multiplied by 255 and rounded, with NaN counting as 0. For
// example 0.5 gives 127.5 and so 80 hex, 0.0019 gives 0.48 and so 00, 0.002 gives 0.51 and so 01.
// Alpha comes last.
TEST(TextFormat, ColorHexClampsScalesAndRoundsEachChannel) {
  const ColorCase cases[] = {
      {1, 0, 0, 1, "FF0000FF"},
      {0.5f, 0.5f, 0.5f, 1, "808080FF"},
      {0, 0, 0, 0, "00000000"},
      {2, -1, 1.5f, -0.5f, "FF00FF00"},
      {std::nanf(""), 1, 0, 1, "00FF00FF"},
      {1.0f / 255, 10.0f / 255, 0.498f, 0.502f, "010A7F80"},
      {0.0019f, 0.002f, 0.9981f, 0.998f, "0001FFFE"},
  };
  for (const ColorCase& c : cases)
    EXPECT_EQ(ColorHex(c.r, c.g, c.b, c.a), c.hex) << c.r << ", " << c.g << ", " << c.b << ", " << c.a;
}

TEST(TextFormat, PrintableKeepsUtf8AndEscapesEverythingElseByteByByte) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte inside the string, where a plain literal would end at it. The
  // last pair is well-formed UTF-8, but it encodes a control character and is therefore escaped.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text", "plain text"},
      {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8d\x8e", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8d\x8e"},
      {"key\0tail"s, "key\\x00tail"},
      {"bell\x07 esc\x1b[31m del\x7f nl\n", "bell\\x07 esc\\x1b[31m del\\x7f nl\\x0a"},
      {"lone \xff and \xc3", "lone \\xff and \\xc3"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"beyond \xf4\x90\x80\x80", "beyond \\xf4\\x90\\x80\\x80"},
      {"cut \xe2\x9c", "cut \\xe2\\x9c"},
      {"c1 \xc2\x9b", "c1 \\xc2\\x9b"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(engine::text::Printable(in), want) << want;
}

}  // namespace
