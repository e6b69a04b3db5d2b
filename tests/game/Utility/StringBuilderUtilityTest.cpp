/*
 * Checks the text helpers of StringBuilderUtility: joining mixed values, padding numbers, showing
 * minutes and seconds, adding color tags, testing for blank text, comparing without case and
 * editing the first character. Each test calls the static functions directly and compares what
 * they return, so no test depends on another. Most walk a table of inputs and expected results and
 * stream the input into the failure message. Non-ASCII inputs are given as UTF-8 bytes, because
 * the first-letter rules must treat a character of several bytes as one unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/Utility/StringBuilderUtility.h"

namespace {

using SBU = StringBuilderUtility;

TEST(StringBuilderUtility, AppendJoinJoinsTextFormsWithoutSeparator) {
  const char* nullText = nullptr;
  // ConvertNumber pads 3 to "03", while the plain 2 is joined as it is.
  EXPECT_EQ(SBU::AppendJoin("level_", SBU::ConvertNumber(3), "_", 2), "level_03_2");
  EXPECT_EQ(SBU::AppendJoin(), "");
  // A null adds nothing to the result, whether it is a typed pointer or a bare nullptr.
  EXPECT_EQ(SBU::AppendJoin("a", nullText, nullptr, "b"), "ab");
  EXPECT_EQ(SBU::AppendJoin(std::vector<const char*>{"x", nullptr, "y"}), "xy");
  EXPECT_EQ(SBU::AppendJoin(std::vector<std::string>{}), "");
  // Floats keep at most seven significant digits and drop an empty fraction: 3.0f gives "3", 1/3
  // gives "0.3333333", and 12345678 switches to exponent form, rounded to 1.234568E+07.
  EXPECT_EQ(SBU::AppendJoin(-7, ' ', 2.5f, '|', 3.0f, '|', 1.0f / 3.0f, '|', 12345678.0f),
            "-7 2.5|3|0.3333333|1.234568E+07");
  // 4000000000 is above the signed 32-bit maximum, so it would come out negative if joined as an
  // int.
  EXPECT_EQ(SBU::AppendJoin(true, false, 0.1, std::string_view("sv"), 4000000000u), "TrueFalse0.1sv4000000000");
}

TEST(StringBuilderUtility, ResultsStayValidAfterLaterCalls) {
  std::string first = SBU::AppendJoin("first", 1);
  // The inner join finishes before the outer one reads it, so a buffer shared between calls would
  // corrupt this text.
  std::string nested = SBU::AppendJoin("[", SBU::AppendJoin("in", 2), "]", SBU::Append(3));
  std::string upper = SBU::UppperFirstLetter("zed");
  EXPECT_EQ(first, "first1");
  EXPECT_EQ(nested, "[in2]3");
  EXPECT_EQ(upper, "Zed");
  EXPECT_EQ(SBU::Append(7.25f), "7.25");
}

TEST(StringBuilderUtility, ConvertNumberPadsUpToNine) {
  const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {123, "123"}};
  for (const auto& [number, text] : cases) EXPECT_EQ(SBU::ConvertNumber(number), text) << number;
}

TEST(StringBuilderUtility, TimeMinuteSecondShowsWholeMinutesAndSeconds) {
  // Fractions are cut, not rounded: 119.999 stays at 01:59. Minutes do not roll over into hours,
  // so 3725 = 62 * 60 + 5 shows as 62:05, and negative times show as zero.
  const std::pair<float, const char*> cases[] = {
      {0, "00:00"},    {5, "00:05"},     {59.9f, "00:59"},    {75.5f, "01:15"}, {600, "10:00"},
      {3725, "62:05"}, {6000, "100:00"}, {119.999f, "01:59"}, {-3, "00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(SBU::TimeMinuteSecond(seconds), text) << seconds;
}

TEST(StringBuilderUtility, ColorTagsWrapTheText) {
  EXPECT_EQ(SBU::CreateTextColor("abc", engine::Color(1, 0, 0, 1)), "<color=#FF0000FF>abc</color>");
  // 0.5 * 255 is 127.5, which rounds up to 128, or 80 in hex.
  EXPECT_EQ(SBU::CreateTextColor("abc", engine::Color(0.5f, 0.5f, 0.5f, 1)), "<color=#808080FF>abc</color>");
  // Channels are clamped to 0..1 first, so 3 becomes FF and -1 becomes 00. Empty text still gets
  // both tags.
  EXPECT_EQ(SBU::CreateTextColor("", engine::Color(3, -1, 0, 1)), "<color=#FF0000FF></color>");
  EXPECT_EQ(SBU::CreateTextColorClear("abc"), "<color=#00000000>abc</color>");
  EXPECT_EQ(SBU::Space(), "<color=#00000000>.</color>");
}

TEST(StringBuilderUtility, IsEmptyMeansNullEmptyOrWhiteSpace) {
  EXPECT_TRUE(SBU::IsEmpty(static_cast<const char*>(nullptr)));
  // Unicode spaces such as U+00A0 and U+3000 count as blank, but the zero-width U+200B does not.
  // Malformed bytes, such as a lone C2, count as content.
  const std::pair<const char*, bool> cases[] = {
      {"", true},      {"   ", true},     {" \t\r\n\v\f", true}, {"\u00A0\u3000\u2009", true}, {".", false},
      {"  x ", false}, {"\u200B", false}, {"\xC2", false},       {"\xE0\x80\xA0", false},  // an overlong space is not a
                                                                                           // space
  };
  for (const auto& [text, empty] : cases) EXPECT_EQ(SBU::IsEmpty(std::string(text)), empty) << '"' << text << '"';
}

TEST(StringBuilderUtility, CompareStringIgnoresCaseOfNonBlankTexts) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Blank or null texts are never equal, not even to themselves. In the accented row only the
  // ASCII t differs in case; the bytes of the other letters are identical.
  const Case cases[] = {
      {"Abc", "aBC", true},    {"abc", "abc", true},
      {"abc", " ", false},     {" ", " ", false},
      {"", "", false},         {"abc", "abd", false},
      {"abc", "abcd", false},  {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9", true},
      {nullptr, "abc", false}, {nullptr, nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SBU::CompareString(c.a, c.b), c.equal) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
  EXPECT_TRUE(SBU::CompareString(std::string("Level"), "LEVEL"));
}

TEST(StringBuilderUtility, UppperFirstLetterRaisesOnlyTheFirstLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "Abc"}, {"aBC", "ABC"}, {"q", "Q"},
      {"", ""},       {"1st", "1st"}, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // non-ASCII passes through whole
  };
  for (const auto& [text, upper] : cases) EXPECT_EQ(SBU::UppperFirstLetter(std::string(text)), upper) << text;
  EXPECT_EQ(SBU::UppperFirstLetter(static_cast<const char*>(nullptr)), "");
}

TEST(StringBuilderUtility, RemoveFirstLetterDropsTheWholeFirstCharacter) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "bc"},
      {"a", ""},
      {"", ""},
      {"\xC3\xA9t\xC3\xA9", "t\xC3\xA9"},  // é is two bytes
      {"\xE2\x82\xAC"
       "5",
       "5"},                       // € is three
      {"\xF0\x9F\x8E\xB2!", "!"},  // a four-byte emoji
      {"\xF0\x9F"
       "ab",
       "ab"},            // a cut-off character goes alone
      {"\x80xy", "xy"},  // so does a stray continuation byte
  };
  for (const auto& [text, rest] : cases) EXPECT_EQ(SBU::RemoveFirstLetter(std::string(text)), rest) << text;
  EXPECT_EQ(SBU::RemoveFirstLetter(static_cast<const char*>(nullptr)), "");
}

}  // namespace
