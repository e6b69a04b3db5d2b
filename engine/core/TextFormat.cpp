/*
 * Turns numbers, colours and untrusted text into strings, keeping no state between calls. The
 * float and double functions share one template, which spells out NaN and the infinities itself
 * and leaves finite values to WriteGeneral with 7 or 15 significant digits. ColorHex maps each
 * channel to a byte first, and Printable copies or escapes its input one UTF-8 sequence at a time.
 */
#include "engine/core/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/json/FloatText.h"

namespace engine::text {
namespace {

template <class F>
void AppendGeneral(std::string& out, F v, int significantDigits) {
  if (std::isnan(v)) {
    out += "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Infinity" : "Infinity";
    return;
  }
  // Longest case: sign, 15 digits, point, "e-308".
  char buf[40];
  auto [end, ec] = WriteGeneral(buf, buf + sizeof buf, v, significantDigits);
  if (ec != std::errc()) {
    out += "NaN";  // cannot happen with this buffer size
    return;
  }
  // Only finite numbers get here, so the exponent mark is the one letter this can change.
  std::replace(buf, end, 'e', 'E');
  out.append(buf, end);
}

template <class F>
std::string FormatGeneral(F v, int significantDigits) {
  std::string out;
  AppendGeneral(out, v, significantDigits);
  return out;
}

int Channel(float c) {
  // Written as a negated comparison because NaN fails every comparison and so lands here, never
  // reaching lround.
  if (!(c > 0.0f)) return 0;  // also catches NaN
  if (c >= 1.0f) return 255;
  return static_cast<int>(std::lround(c * 255.0f));
}

}  // namespace

std::string FormatFloat(float v) { return FormatGeneral(v, 7); }

std::string FormatDouble(double v) { return FormatGeneral(v, 15); }

void AppendFloat(std::string& out, float v) { AppendGeneral(out, v, 7); }

void AppendDouble(std::string& out, double v) { AppendGeneral(out, v, 15); }

std::string FormatInt(long long v) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  (void)ec;  // 24 bytes always hold a long long
  return std::string(buf, end);
}

std::string ColorHex(float r, float g, float b, float a) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(8, '0');
  const int channels[4] = {Channel(r), Channel(g), Channel(b), Channel(a)};
  for (int i = 0; i < 4; ++i) {
    // High nibble first: a channel of 51 (0.2) is 0x33 and gives "33".
    out[2 * i] = kDigits[channels[i] >> 4];
    out[2 * i + 1] = kDigits[channels[i] & 0xF];
  }
  return out;
}

}  // namespace engine::text

namespace engine::text {

namespace {
// The length of the well-formed UTF-8 sequence at `s[i]` (shortest form, no surrogates,
// at most U+10FFFF), or 0.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // After E0 or F0 a lower second byte would be an overlong form; after ED a higher one would be
    // a surrogate, and after F4 a code point past U+10FFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // The size test must come first: it keeps the reads of later bytes inside the view, and a
  // sequence cut off by the end counts as malformed.
  if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  return n;
}
}  // namespace

std::string Printable(std::string_view line) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(line.size());
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  };
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f)
        escape(c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = Utf8Length(line, i);
    // C1 controls are well-formed UTF-8, so they need their own test; U+0085 comes out as
    // \xc2\x85. Checking n first guarantees that the second byte exists.
    const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0;  // U+0080..U+009F
    if (n == 0 || c1) {
      for (size_t k = 0; k < (c1 ? 2 : 1); ++k) escape(static_cast<unsigned char>(line[i + k]));
      // After a malformed byte only that byte is skipped, so the next one is tried as a fresh
      // start: E2 41 becomes \xe2 followed by A.
      i += c1 ? 2 : 1;
      continue;
    }
    out.append(line.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace engine::text
