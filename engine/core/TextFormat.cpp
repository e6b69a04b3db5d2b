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
    out[2 * i] = kDigits[channels[i] >> 4];
    out[2 * i + 1] = kDigits[channels[i] & 0xF];
  }
  return out;
}

}  // namespace engine::text
