/*
 * Builds and compares short texts, reading UTF-8 where whole characters matter and single bytes
 * where ASCII is enough. The blank test and RemoveFirstLetter share one decoder, while comparison
 * and capitalising touch ASCII letters only. The const char* overloads turn null into empty text
 * and pass it on to the string_view versions.
 */
#include "game/Utility/StringBuilderUtility.h"

#include <climits>
#include <cmath>

namespace {

// Decodes the UTF-8 character at `i`, moving `i` past it. Bytes that do not
// form a character come back one at a time as 0xFFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 1;
  char32_t cp = lead;
  // 0xC0 and 0xC1 are left out because they could only begin overlong two-byte forms, so the later
  // overlong test needs just lengths 3 and 4.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else if (lead >= 0x80) {
    ++i;
    return 0xFFFD;
  }
  // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as 0x20AC.
  std::size_t k = 1;
  for (; k < length && i + k < s.size() && (byte(i + k) & 0xC0) == 0x80; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
  // Moves on even when the sequence is cut short, so callers' loops always end. E2 82 followed by
  // 'A' skips two bytes, gives one 0xFFFD and leaves the 'A' for the next call.
  i += k;
  if (k != length) return 0xFFFD;
  // Overlong forms and surrogates are not characters.
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  // The lead byte F4 can still exceed the Unicode range: F4 90 80 80 decodes to 0x110000.
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

bool IsWhiteSpace(char32_t c) {
  // The white space of the platform the game was written for: separators
  // (space, line, paragraph) and the controls 0x09-0x0D and 0x85.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A string_view must not be built from a null pointer, so null is caught here for all the C string
// overloads.
std::string_view OrEmpty(const char* s) { return s ? std::string_view(s) : std::string_view(); }

}  // namespace

std::string& StringBuilderUtility::sb() {
  static std::string builder;
  return builder;
}

std::string StringBuilderUtility::ConvertNumber(int number) {
  std::string digits = engine::text::FormatInt(number);
  return number > 9 ? digits : "0" + digits;
}

std::string StringBuilderUtility::TimeMinuteSecond(float timeRemaining) {
  // In double, which holds every float exactly: float division rounds the
  // minutes up past the remainder for very long times.
  double total = timeRemaining > 0 ? static_cast<double>(timeRemaining) : 0.0;
  // Both parts round down: 125.7 gives 2 minutes and 5 seconds, shown as "02:05".
  double minutes = std::floor(total / 60.0);
  // fmod of infinity is NaN, which must not be cast to int, so infinite input gets 0 seconds.
  double seconds = std::isfinite(total) ? std::floor(std::fmod(total, 60.0)) : 0.0;
  // Capped before the cast, since converting a double beyond int's range is undefined.
  int wholeMinutes = minutes >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(minutes);
  return AppendJoin(ConvertNumber(wholeMinutes), ":", ConvertNumber(static_cast<int>(seconds)));
}

// The text goes in unescaped, so tags inside it remain markup.
std::string StringBuilderUtility::CreateTextColor(const std::string& infor, engine::Color color) {
  return "<color=#" + engine::text::ColorHex(color.r, color.g, color.b, color.a) + ">" + infor + "</color>";
}

std::string StringBuilderUtility::CreateTextColorClear(const std::string& infor) {
  return CreateTextColor(infor, engine::Color(0, 0, 0, 0));
}

std::string StringBuilderUtility::Space() { return CreateTextColorClear("."); }

// Stops at the first character that is not white space. A malformed byte decodes to 0xFFFD and so
// counts as content.
bool StringBuilderUtility::IsEmpty(std::string_view infor) {
  for (std::size_t i = 0; i < infor.size();)
    if (!IsWhiteSpace(NextCodePoint(infor, i))) return false;
  return true;
}

bool StringBuilderUtility::IsEmpty(const char* infor) { return IsEmpty(OrEmpty(infor)); }

// Sizes are compared in bytes, which works because ASCII folding never changes a length. "Play"
// equals "PLAY", but accented letters must match byte for byte.
bool StringBuilderUtility::CompareString(std::string_view valueA, std::string_view valueB) {
  if (IsEmpty(valueA) || IsEmpty(valueB) || valueA.size() != valueB.size()) return false;
  for (std::size_t i = 0; i < valueA.size(); ++i)
    if (AsciiLower(valueA[i]) != AsciiLower(valueB[i])) return false;
  return true;
}

bool StringBuilderUtility::CompareString(const char* valueA, const char* valueB) {
  return CompareString(OrEmpty(valueA), OrEmpty(valueB));
}

std::string StringBuilderUtility::UppperFirstLetter(std::string_view value) {
  std::string& builder = sb();
  builder.clear();
  if (value.empty()) return builder;
  // Only the first byte is examined, so a text starting with a multi-byte character stays
  // unchanged.
  builder += AsciiUpper(value.front());
  builder.append(value.substr(1));
  return builder;
}

std::string StringBuilderUtility::UppperFirstLetter(const char* value) { return UppperFirstLetter(OrEmpty(value)); }

std::string StringBuilderUtility::RemoveFirstLetter(std::string_view value) {
  std::string& builder = sb();
  builder.clear();
  std::size_t first = 0;
  // Called only for its effect on the index. The decoder reads a byte at once, so empty text must
  // be kept away from it.
  if (!value.empty()) NextCodePoint(value, first);
  builder.append(value.substr(first));
  return builder;
}

std::string StringBuilderUtility::RemoveFirstLetter(const char* value) { return RemoveFirstLetter(OrEmpty(value)); }
