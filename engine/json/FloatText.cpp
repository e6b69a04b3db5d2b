#include "engine/json/FloatText.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// printf and strtod are correctly rounded in both C libraries the game is built with
// (glibc, musl); what they lack is a locale-free form and the shortest digits, which are
// made here from them. Texts handed to strtod carry no decimal point, so its locale does
// not matter; printf's point is replaced by '.'.

namespace engine::text {
namespace {

std::to_chars_result Put(char* first, char* last, const char* text, std::size_t n) {
  if (static_cast<std::size_t>(last - first) < n) return {last, std::errc::value_too_large};
  std::memcpy(first, text, n);
  return {first + n, std::errc()};
}

std::uint64_t Pow10(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// `digits` x 10^`exponent`, read back by strtod: whole digits and an exponent, no point.
bool ReadsBackAs(std::uint64_t digits, int exponent, double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(digits), exponent);
  return std::strtod(text, nullptr) == v;
}

struct Decimal {
  char digits[20];  // no trailing zeros
  int count = 0;
  int exponent = 0;  // of the first digit: digits[0].digits[1...] x 10^exponent
};

// The fewest significant digits that read back as `v` (positive, finite), and of those
// the closest to it. printf's correctly rounded p digits are the closest p-digit decimal;
// where the rounding interval is lopsided (a power of two) a neighbour may read back
// when it does not, so both neighbours are tried too.
Decimal Shortest(double v) {
  Decimal d;
  for (int p = 1; p <= 17; ++p) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", p - 1, v);
    const char* e = std::strchr(text, 'e');
    std::uint64_t m = 0;
    for (const char* c = text; c < e; ++c)
      if (*c >= '0' && *c <= '9') m = m * 10 + static_cast<std::uint64_t>(*c - '0');
    const int exponent = std::atoi(e + 1);
    const std::uint64_t low = Pow10(p - 1), high = Pow10(p);
    for (const std::uint64_t candidate : {m, m + 1, m - 1}) {
      if (candidate < low || candidate >= high) continue;
      if (!ReadsBackAs(candidate, exponent - (p - 1), v) && p < 17) continue;
      std::uint64_t digits = candidate;
      int count = p;
      while (count > 1 && digits % 10 == 0) {
        digits /= 10;
        --count;
      }
      d.count = count;
      d.exponent = exponent;
      for (int i = count - 1; i >= 0; --i) {
        d.digits[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
      }
      return d;
    }
  }
  return d;  // not reached: 17 digits always read back
}

void ReplaceDecimalPoint(std::string& text) {
  const char* point = std::localeconv()->decimal_point;
  if (point == nullptr || std::strcmp(point, ".") == 0 || *point == '\0') return;
  const std::size_t at = text.find(point);
  if (at != std::string::npos) text.replace(at, std::strlen(point), ".");
}

bool StartsWithNoCase(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p) {
    if (p == last) return false;
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *word) return false;
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::to_chars_result WriteShortest(char* first, char* last, double v) {
  if (std::isnan(v)) return std::signbit(v) ? Put(first, last, "-nan", 4) : Put(first, last, "nan", 3);
  if (std::isinf(v)) return v < 0 ? Put(first, last, "-inf", 4) : Put(first, last, "inf", 3);
  std::string out;
  if (std::signbit(v)) out += '-';
  if (v == 0) {
    out += '0';
    return Put(first, last, out.data(), out.size());
  }
  const Decimal d = Shortest(std::fabs(v));
  const int n = d.count, e = d.exponent;
  const int fixedLength = e >= n - 1 ? e + 1 : e >= 0 ? n + 1 : n + 1 - e;
  const int scientificLength = n + (n > 1 ? 1 : 0) + 2 + (e >= 100 || e <= -100 ? 3 : 2);
  if (fixedLength <= scientificLength) {
    if (e >= n - 1) {
      // A whole number: its exact digits, as printf's "%.0f" (and to_chars) write them,
      // not the shortest digits padded with zeros.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(v));
      out += whole;
    } else if (e >= 0) {
      out.append(d.digits, e + 1);
      out += '.';
      out.append(d.digits + e + 1, n - e - 1);
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out.append(d.digits, n);
    }
  } else {
    out += d.digits[0];
    if (n > 1) {
      out += '.';
      out.append(d.digits + 1, n - 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    out += exponent;
  }
  return Put(first, last, out.data(), out.size());
}

std::to_chars_result WriteGeneral(char* first, char* last, double v, int precision) {
  if (precision < 0) precision = 6;  // as to_chars does for a negative precision
  const int length = std::snprintf(nullptr, 0, "%.*g", precision, v);
  if (length <= 0) return {first, std::errc::value_too_large};
  // Sized by the first pass; GCC's -O3 truncation warning cannot see that through a constant.
  std::string out(static_cast<std::size_t>(length) + 1, '\0');
  const std::size_t room = out.size();
  std::snprintf(&out[0], room, "%.*g", precision, v);
  out.resize(static_cast<std::size_t>(length));
  ReplaceDecimalPoint(out);
  return Put(first, last, out.data(), out.size());
}

std::from_chars_result ReadFloat(const char* first, const char* last, double& out) {
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;
  if (StartsWithNoCase(p, last, "inf")) {
    p += 3;
    if (StartsWithNoCase(p, last, "inity")) p += 5;
    out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithNoCase(p, last, "nan")) {
    p += 3;
    if (p < last && *p == '(') {
      const char* q = p + 1;
      while (q < last && (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
      if (q < last && *q == ')') p = q + 1;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out = negative ? -nan : nan;
    return {p, std::errc()};
  }

  // The significant digits without their point, and the power of ten they are scaled by.
  std::string digits;
  long long exponent = 0;
  bool anyDigit = false;
  for (; p < last && IsDigit(*p); ++p) {
    anyDigit = true;
    if (!digits.empty() || *p != '0') digits += *p;
  }
  if (p < last && *p == '.') {
    const char* afterPoint = p + 1;
    const char* q = afterPoint;
    for (; q < last && IsDigit(*q); ++q) {
      if (!digits.empty() || *q != '0') digits += *q;
      --exponent;
    }
    if (anyDigit || q > afterPoint) p = q;
    anyDigit = anyDigit || q > afterPoint;
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool negativeExponent = q < last && *q == '-';
    if (q < last && (*q == '-' || *q == '+')) ++q;
    if (q < last && IsDigit(*q)) {
      long long written = 0;
      for (; q < last && IsDigit(*q); ++q)
        if (written < 1000000) written = written * 10 + (*q - '0');  // beyond any double either way
      exponent += negativeExponent ? -written : written;
      p = q;
    }
  }
  if (digits.empty()) {
    out = negative ? -0.0 : 0.0;
    return {p, std::errc()};
  }
  if (exponent < -1000000) exponent = -1000000;
  digits += 'e';
  digits += std::to_string(exponent);
  const double value = std::strtod(digits.c_str(), nullptr);
  if (std::isinf(value) || value == 0) return {p, std::errc::result_out_of_range};
  out = negative ? -value : value;
  return {p, std::errc()};
}

}  // namespace engine::text
