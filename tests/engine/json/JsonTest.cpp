/*
 * Checks the JSON reader from outside: text goes into JsonDocument::Parse, which returns whether
 * it was accepted, and the values are then read from root() or the reason from the error string.
 * The tests cover reading values, decoding strings, and refusing bad text with its position.
 * Duplicate keys get tests at small and large object sizes, because the two are checked in
 * different ways.
 */
#include <gtest/gtest.h>

#include "engine/json/Json.h"

using engine::Json;
using engine::JsonDocument;

namespace {

TEST(JsonTest, ReadsValuesInFileOrder) {
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(
      doc.Parse(R"({"b": 1, "a": [true, null, -2.5e1, "x"], "c": {"k": 12345678901}, "e": {}, "f": []})", error))
      << error;
  const Json& r = doc.root();
  ASSERT_TRUE(r.is_object());
  std::vector<std::string> keys;
  for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c", "e", "f"}));
  EXPECT_TRUE(r["b"].is_number_integer());
  EXPECT_EQ(r["b"].get<int>(), 1);
  EXPECT_FLOAT_EQ(r["b"].get<float>(), 1.0f);
  const Json& a = r["a"];
  ASSERT_EQ(a.size(), 4u);
  EXPECT_TRUE(a[0].get<bool>());
  EXPECT_TRUE(a[1].is_null());
  // The value is a whole number, -25, and still does not count as an integer, so the kind cannot
  // be worked out from the value alone.
  EXPECT_TRUE(a[2].is_number() && !a[2].is_number_integer());
  EXPECT_DOUBLE_EQ(a[2].get<double>(), -25.0);
  EXPECT_EQ(a[3].get<std::string>(), "x");
  // 12345678901 does not fit in 32 bits, so this fails if integers are narrowed on the way.
  EXPECT_EQ(r["c"]["k"].get<long long>(), 12345678901LL);
  // A missing member and an index past the end both read as null instead of failing. Telling a
  // missing member from one written as null therefore takes contains.
  EXPECT_TRUE(r["missing"].is_null());
  EXPECT_FALSE(r.contains("missing"));
  EXPECT_TRUE(r["e"].is_object() && r["e"].size() == 0);
  EXPECT_TRUE(r["f"].is_array() && r["f"].size() == 0);
  EXPECT_TRUE(a[99].is_null());
}

TEST(JsonTest, DecodesEscapesAndUnicode) {
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(R"(["a\"b\\c\/d\n", "\u00e9\u20ac", "\ud83d\ude00", "plain é"])", error)) << error;
  EXPECT_EQ(doc.root()[0].get<std::string>(), "a\"b\\c/d\n");
  EXPECT_EQ(doc.root()[1].get<std::string>(), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(doc.root()[2].get<std::string>(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(doc.root()[3].get<std::string>(), "plain \xC3\xA9");
}

TEST(JsonTest, RefusesMalformedTextWithLineAndColumn) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"{\"a\": 1,\n \"b\": }", "line 2, column 7: invalid value"},
      {"{\"a\" 1}", "line 1, column 6: expected ':' after a member name"},
      {"[1, 2", "line 1, column 6: expected ',' or ']' in an array"},
      {"{\"a\": \"open", "line 1, column 12: unterminated string"},
      {"[01]", "line 1, column 2: invalid value"},
      {"[1.]", "line 1, column 4: a number needs digits after the point"},
      {"[\"\\q\"]", "invalid escape in a string"},
      {"[\"\\ud800\"]", "a lone surrogate in a \\u escape"},
      {"[tru]", "invalid literal"},
      {"{} x", "unexpected text after the document"},
      {"", "unexpected end of the file"},
      {"[1e999]", "number out of range"},
      {"{\"a\":\"tab\there\"}", "control character in a string"},
  };
  for (auto& c : cases) {
    JsonDocument doc;
    std::string error;
    EXPECT_FALSE(doc.Parse(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.want), std::string::npos) << c.text << " -> " << error;
  }
  // These brackets are never closed, so the text would be refused anyway; only the message shows
  // that the depth limit was what stopped it.
  std::string deep(300, '[');
  JsonDocument doc;
  std::string error;
  EXPECT_FALSE(doc.Parse(deep, error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(JsonTest, StringsMustBeWellFormedUtf8) {
  // Columns count characters of the source text, so in the last row the escape takes two and the
  // bad byte after it stands at column 6.
  struct Case {
    std::string text;
    const char* error;  // empty: accepted
  } cases[] = {
      {"\"a\xa6g\"", "line 1, column 3: invalid UTF-8 in a string"},
      {"\"\xc3\xa9t\xc3\xa9\"", ""},                         // été
      {"\"\xf0\x9f\x8e\xb2 \\n\xe2\x82\xac\"", ""},          // dice, an escape, euro
      {"\"\xc0\x80\"", "invalid UTF-8"},                     // overlong NUL
      {"\"\xed\xa0\x80\"", "invalid UTF-8"},                 // a surrogate
      {"\"\xf4\x90\x80\x80\"", "invalid UTF-8"},             // beyond U+10FFFF
      {"\"\xe2\x82\"", "invalid UTF-8"},                     // cut short
      {"\"ok\\n\xff\"", "line 1, column 6: invalid UTF-8"},  // after an escape
  };
  for (const auto& c : cases) {
    JsonDocument doc;
    std::string error;
    EXPECT_EQ(doc.Parse(c.text, error), *c.error == '\0') << c.text << " -> " << error;
    // An empty string is found in any text, so for accepted rows this check holds by itself and
    // the one above decides.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(JsonTest, ADuplicateKeyIsRefusedWhereItStands) {
  JsonDocument doc;
  std::string error;
  EXPECT_FALSE(doc.Parse("{\"type\": 1,\n \"fields\": {\"a\": 1, \"b\": 2, \"a\": 3}}", error));
  // Column 29 is the opening quote of the second "a", not of the first one or of the object.
  EXPECT_EQ(error, "line 2, column 29: duplicate key \"a\"");
  EXPECT_TRUE(doc.Parse("{\"a\": {\"a\": 1}, \"b\": [{\"a\": 1}, {\"a\": 2}]}", error)) << "one per object";
}

// Large objects are checked another way (so the check stays linear); it must find the
// same duplicates, wherever they sit and however the key is spelt.
TEST(JsonTest, DuplicateKeysInALargeObject) {
  // Makes the members k0 to k(n-1), each holding an object with a k0 of its own, which must not
  // clash with the outer k0. The extra text goes in just before the closing brace, so it has to
  // bring its own leading comma.
  auto object = [](int n, const std::string& extra) {
    std::string j = "{";
    for (int i = 0; i < n; ++i) j += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": {\"k0\": 1}";
    return j + extra + "}";
  };
  struct Case {
    int members;
    std::string extra;
    bool ok;
  } cases[] = {
      {31, ",\"k0\": 1", false},          // the last one compared in place
      {32, ",\"k0\": 1", false},          // the first one through the set
      {1000, ",\"k999\": 1", false},      // the key just before
      {1000, ",\"k\\u0035\": 1", false},  // "k5", spelt with an escape
      {1000, ",\"k1000\": 1", true},     {1000, ",\"kk\": {\"k1\": 1, \"k1\": 2}", false},  // in an object inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    SCOPED_TRACE(c.extra);
    JsonDocument doc;
    std::string error;
    EXPECT_EQ(doc.Parse(object(c.members, c.extra), error), c.ok) << error;
    if (!c.ok) {
      EXPECT_NE(error.find("duplicate key"), std::string::npos) << error;
    }
  }
  // Objects inside one another each keep their own keys, at every size.
  std::string nested = object(100, ",\"inner\": " + object(100, ""));
  JsonDocument doc;
  std::string error;
  // Both levels hold k0 to k99 and both are past the size where the set takes over, so one set
  // shared between them would report a duplicate that is not there.
  EXPECT_TRUE(doc.Parse(nested, error)) << error;
}

}  // namespace
