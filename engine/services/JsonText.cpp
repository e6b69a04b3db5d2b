/*
 * Writes strings and doubles as JSON text by appending to the caller's buffer, which is never
 * cleared here. Quote and Number run the same code on a fresh string.
 */
#include "engine/services/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/json/FloatText.h"

namespace engine::jsontext {

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

void AppendNumber(std::string& out, double v) {
  // JSON has no spelling for NaN or infinity.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  auto r = engine::text::WriteShortest(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

std::string Quote(std::string_view text) {
  std::string out;
  AppendQuoted(out, text);
  return out;
}

std::string Number(double v) {
  std::string out;
  AppendNumber(out, v);
  return out;
}

}  // namespace engine::jsontext
