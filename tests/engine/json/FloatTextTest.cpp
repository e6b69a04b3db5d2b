/*
 * Pins down the text written for doubles and the doubles read from text. Fixed tables cover the
 * edge cases, random bit patterns go through a writer and back through the reader, and where the
 * standard library has the same functions the results are compared with it. Small helpers run the
 * writers on a local buffer and return strings, so that the tests can compare plain text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "engine/json/FloatText.h"

namespace {

using engine::text::ReadFloat;
using engine::text::WriteGeneral;
using engine::text::WriteShortest;

// The end of the text comes from r.ptr, so no terminating zero is relied on. The buffer has room
// to spare: a long result such as "-2.2250738585072014e-308" takes 24 characters.
std::string Shortest(double v) {
  char buf[64];
  const auto r = WriteShortest(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// The tests ask for at most 17 significant digits, which fit in the buffer together with a sign, a
// point and an exponent.
std::string General(double v, int precision) {
  char buf[64];
  const auto r = WriteGeneral(buf, buf + sizeof buf, v, precision);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

// Reinterprets the bits instead of converting the number: 0x4340000000000000 becomes 2^53, not the
// value of that integer. The copy is needed because reading a double through a pointer to an
// integer is undefined behaviour.
double Bits(std::uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// What std::to_chars writes, fixed here so that a build whose library lacks it checks the same.
TEST(FloatText, ShortestTakesTheShorterOfFixedAndScientific) {
  // The form with fewer characters wins, and fixed wins a tie. "100000" has six characters against
  // five in "1e+05", so it turns scientific, while "123456" has six against eleven in
  // "1.23456e+05" and stays fixed. Likewise "0.001" ties with "1e-03", but "0.0001" loses to
  // "1e-04".
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3.0, "0.3333333333333333"},
      {100.0, "100"},
      {10000.0, "10000"},  // ties with "1e+04": fixed wins
      {100000.0, "1e+05"},
      {123456.0, "123456"},
      {1e21, "1e+21"},
      {1e22, "1e+22"},
      {1e23, "1e+23"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},  // shorter than "0.0001"
      {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e100, "1e+100"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},                                    // the least subnormal
      {2.2250738585072014e-308, "2.2250738585072014e-308"},  // the least normal
      {9007199254740993.0, "9007199254740992"},
      {123456789012345680.0, "123456789012345680"},
      {109616634919655504.0, "109616634919655504"},    // whole: its exact digits, not the shortest padded
      {Bits(0x4340000000000000), "9007199254740992"},  // 2^53, a power of two: a lopsided interval
      {Bits(0x0010000000000000) * 2, "4.450147717014403e-308"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : cases) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
}

TEST(FloatText, GeneralIsPrintfsG) {
  // Precision counts significant digits, and trailing zeros are dropped. The decimal exponent
  // picks the form: 12345678 has exponent 7, which is not below the precision of 7, so it is
  // written as 1.234568e+07, while 0.0001 with exponent -4 is still fixed and 1e-5 is not. A
  // precision of 0 counts as 1, which is why 0.5 comes out whole.
  const struct {
    double value;
    int precision;
    const char* text;
  } cases[] = {
      {2.5, 7, "2.5"},
      {1.0 / 3.0, 7, "0.3333333"},
      {12345678.0, 7, "1.234568e+07"},
      {1e-5, 7, "1e-05"},
      {0.0001, 7, "0.0001"},
      {1.0 / 3.0, 15, "0.333333333333333"},
      {-0.0, 15, "-0"},
      {0.5, 0, "0.5"},
      {2.5, 1, "2"},  // halves go to even digits, exactly
      {1e300, 15, "1e+300"},
  };
  for (const auto& c : cases) EXPECT_EQ(General(c.value, c.precision), c.text) << c.text;
}

TEST(FloatText, ReadsWhatFromCharsReads) {
  const double inf = std::numeric_limits<double>::infinity();
  // The reader takes the longest start of the text that is a number and leaves the rest, so
  // "INFINITE" uses three characters. A number out of range is still read to its end, whereas
  // invalid text uses none. The 21-digit exponents do not fit in 64 bits: they must give out of
  // range after a 1 and plain zero after a 0.
  const struct {
    const char* text;
    std::errc ec;
    std::size_t used;  // characters read
    double value;      // when read
  } cases[] = {
      {"0", std::errc(), 1, 0.0},
      {"-0", std::errc(), 2, -0.0},
      {"2.5", std::errc(), 3, 2.5},
      {"-2.5e3", std::errc(), 6, -2500.0},
      {"1E+2", std::errc(), 4, 100.0},
      {"1e", std::errc(), 1, 1.0},  // an exponent without digits is not read
      {"1e+", std::errc(), 1, 1.0},
      {"1.", std::errc(), 2, 1.0},
      {".5", std::errc(), 2, 0.5},
      {"0.1x", std::errc(), 3, 0.1},
      {"007", std::errc(), 3, 7.0},
      {"0.30000000000000004", std::errc(), 19, 0.30000000000000004},
      {"2.2250738585072011e-308", std::errc(), 23, 2.2250738585072011e-308},  // rounds to a subnormal
      {"4.9406564584124654e-324", std::errc(), 23, 5e-324},
      {"9007199254740993", std::errc(), 16, 9007199254740992.0},  // a half, to even
      {"1797693134862315708145274237317043567981e269", std::errc(), 44, 1.7976931348623157e308},
      {"0.000000000000000000000000000000000000000000001e45", std::errc(), 50, 1.0},
      {"inf", std::errc(), 3, inf},
      {"-Infinity", std::errc(), 9, -inf},
      {"INFINITE", std::errc(), 3, inf},
      {"1e400", std::errc::result_out_of_range, 5, 0},
      {"-1e400", std::errc::result_out_of_range, 6, 0},
      {"1e-400", std::errc::result_out_of_range, 6, 0},
      {"1e999999999999999999999", std::errc::result_out_of_range, 23, 0},
      {"0e999999999999999999999", std::errc(), 23, 0.0},
      {"", std::errc::invalid_argument, 0, 0},
      {"-", std::errc::invalid_argument, 0, 0},
      {".", std::errc::invalid_argument, 0, 0},
      {"+1", std::errc::invalid_argument, 0, 0},
      {" 1", std::errc::invalid_argument, 0, 0},
      {"e5", std::errc::invalid_argument, 0, 0},
      {"in", std::errc::invalid_argument, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    // No row expects 42, so this start value shows up both a write after a refusal and a missing
    // write after a success.
    double out = 42.0;
    const auto r = ReadFloat(text.data(), text.data() + text.size(), out);
    EXPECT_EQ(r.ec, c.ec) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(r.ptr - text.data()), c.used) << c.text;
    if (c.ec == std::errc()) {
      EXPECT_EQ(out, c.value) << c.text;
      // Comparing with == takes -0.0 and 0.0 as equal, so the sign needs a check of its own.
      EXPECT_EQ(std::signbit(out), std::signbit(c.value)) << c.text;
    } else {
      EXPECT_EQ(out, 42.0) << c.text << ": a refused number leaves the target as it was";
    }
  }
  double out = 0;
  // NaN is kept out of the table because it does not equal even itself. The part in brackets
  // belongs to the number, so nine characters are read and the "x" is left.
  const std::string_view nan = "-nan(ind)x";
  const auto r = ReadFloat(nan.data(), nan.data() + nan.size(), out);
  EXPECT_EQ(r.ptr - nan.data(), 9);
  EXPECT_TRUE(std::isnan(out));
}

// Any double, from the bits, written and read back: the same bits.
TEST(FloatText, EveryDoubleRoundTrips) {
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const double v = Bits(random());
    // The text "nan" carries no payload bits, so a NaN could not be expected to come back bit for
    // bit.
    if (!std::isfinite(v)) continue;
    const std::string text = Shortest(v);
    double back = 0;
    const auto r = ReadFloat(text.data(), text.data() + text.size(), back);
    // ASSERT ends the test at the first bad number, where EXPECT could report thousands.
    ASSERT_EQ(r.ec, std::errc()) << text;
    ASSERT_EQ(r.ptr, text.data() + text.size()) << text;
    ASSERT_EQ(std::memcmp(&back, &v, sizeof v), 0) << text;
  }
}

TEST(FloatText, IgnoresTheCLocale) {
  // Only where a locale with a decimal comma is installed; the browser has none.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  // A setlocale call that fails returns null and changes nothing, so after a skip there is no
  // locale to put back.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma here";
  EXPECT_EQ(General(2.5, 7), "2.5");
  EXPECT_EQ(Shortest(0.25), "0.25");
  double out = 0;
  const std::string_view text = "2.5";
  ReadFloat(text.data(), text.data() + text.size(), out);
  EXPECT_EQ(out, 2.5);
  // The locale belongs to the whole process, so tests that run later would inherit the comma. The
  // old name was copied into a string because later setlocale calls may overwrite the one
  // returned.
  std::setlocale(LC_NUMERIC, before.c_str());
}

#if defined(__cpp_lib_to_chars)
// Where the standard library has the floating-point forms, the same text, and the same
// reading, for numbers across the whole range: bits at random, and short decimals.
TEST(FloatText, MatchesTheStandardLibrary) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    // Odd turns take any bit pattern. Even turns take a whole number below 100000 and divide it by
    // a power of ten from 10^-6 to 10^16: 12345 with i % 23 equal to 8 is divided by 10^2 and
    // gives 123.45.
    const double v = i % 2 ? Bits(random()) : static_cast<double>(random() % 100000) / std::pow(10.0, i % 23 - 6);
    if (!std::isfinite(v)) continue;
    char expected[64];
    const auto e = std::to_chars(expected, expected + sizeof expected, v);
    ASSERT_EQ(Shortest(v), std::string(expected, e.ptr));
    const int precision = 1 + static_cast<int>(random() % 17);
    const auto g = std::to_chars(expected, expected + sizeof expected, v, std::chars_format::general, precision);
    ASSERT_EQ(General(v, precision), std::string(expected, g.ptr)) << precision;

    std::string text = std::string(expected, g.ptr);
    // The text is rounded to the chosen precision, so it need not read back as v; the two readers
    // just have to agree. They start from different values so that a missing write shows as a
    // difference.
    double mine = 1, theirs = 2;
    const auto m = ReadFloat(text.data(), text.data() + text.size(), mine);
    const auto t = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(m.ec, t.ec) << text;
    ASSERT_EQ(m.ptr, t.ptr) << text;
    ASSERT_EQ(mine, theirs) << text;
  }
}
#endif

TEST(FloatText, TooSmallABufferIsRefused) {
  char buf[3];
  // "0.125" needs five characters. "0.5" below fills all three, which shows that no room for a
  // terminating zero is asked for.
  EXPECT_EQ(WriteShortest(buf, buf + sizeof buf, 0.125).ec, std::errc::value_too_large);
  EXPECT_EQ(WriteGeneral(buf, buf + sizeof buf, 0.125, 7).ec, std::errc::value_too_large);
  EXPECT_EQ(WriteShortest(buf, buf + sizeof buf, 0.5).ec, std::errc());
}

}  // namespace
