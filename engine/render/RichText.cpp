/*
 * Parses inline markup into runs of uniformly styled text in a single left-to-right scan. Plain
 * characters gather in a pending buffer while a style state tracks the open tags; each candidate
 * tag first flushes the buffer, then tries to change that state. A candidate that fails changes
 * nothing, and its characters go into the text as they stand. Stripping reuses the same scan, so
 * both agree on what counts as a tag.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

struct Named {
  const char* name;
  unsigned rgba;
};
constexpr Named kNamedColors[] = {
    {"aqua", 0x00ffffff},   {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},   {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},    {"magenta", 0xff00ffff},
    {"maroon", 0x800000ff}, {"navy", 0x000080ff},      {"olive", 0x808000ff},   {"orange", 0xffa500ff},
    {"purple", 0x800080ff}, {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},  {"teal", 0x008080ff},
    {"white", 0xffffffff},  {"yellow", 0xffff00ff},
};

// Red sits in the top byte and alpha in the lowest: 0xffa500ff gives 1, about 0.647, 0, 1.
Color FromRgba(unsigned v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
          static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string s) {
  // Taking unsigned char matters: std::tolower is undefined for negative values, which bytes of
  // non-ASCII text can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::string Unquote(std::string v) {
  // The length check keeps a lone quote character from counting as both ends of a pair.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool ParseSize(const std::string& v, int& out) {
  const char* begin = v.c_str();
  char* end = nullptr;
  const double d = std::strtod(begin, &end);
  // The whole value must be a number, so "12px" fails.
  if (end == begin || *end != '\0' || !std::isfinite(d) || d <= 0 || d > 10000) return false;
  // Rounds to the nearest whole size: 12.5 becomes 13, while 0.4 becomes 0 and is refused below.
  out = static_cast<int>(std::lround(d));
  return out > 0;
}

// The open tags at one point of the scan. Colours and sizes are stacks, so closing one brings back
// the value around it; bold and italic only need a depth. Each kind is tracked apart, so tags of
// different kinds may close in any order.
struct Style {
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0;
  int italic = 0;
};

// Reads the tag `inner` (the text between '<' and '>') and applies it; false when it is not a tag.
bool ApplyTag(const std::string& inner, Style& st) {
  if (inner.empty()) return false;
  const bool closing = inner[0] == '/';
  const std::string body = closing ? inner.substr(1) : inner;
  const size_t eq = body.find('=');
  const std::string name = Lower(body.substr(0, eq));
  const std::string value = eq == std::string::npos ? "" : Unquote(body.substr(eq + 1));
  if (closing) {
    // A closing tag carries no value: "</color=red>" stays text.
    if (eq != std::string::npos) return false;
    if (name == "b" && st.bold > 0) {
      --st.bold;
    } else if (name == "i" && st.italic > 0) {
      --st.italic;
    } else if (name == "color" && !st.colors.empty()) {
      st.colors.pop_back();
    } else if (name == "size" && !st.sizes.empty()) {
      st.sizes.pop_back();
    } else {
      return false;
    }
    return true;
  }
  if (eq == std::string::npos) {
    if (name == "b") {
      ++st.bold;
    } else if (name == "i") {
      ++st.italic;
    } else {
      return false;
    }
    return true;
  }
  if (name == "color") {
    Color c;
    if (!RichText::ParseColor(value, c)) return false;
    st.colors.push_back(c);
    return true;
  }
  if (name == "size") {
    int size = 0;
    if (!ParseSize(value, size)) return false;
    st.sizes.push_back(size);
    return true;
  }
  return false;
}

}  // namespace

bool RichText::ParseColor(const std::string& value, Color& out) {
  if (!value.empty() && value[0] == '#') {
    const std::string hex = value.substr(1);
    // Checked before any packing, since HexDigit's -1 would corrupt the packed value.
    for (char c : hex)
      if (HexDigit(c) < 0) return false;
    unsigned v = 0;
    if (hex.size() == 3 || hex.size() == 4) {
      // Times 17 doubles a digit (f becomes 0xff, 8 becomes 0x88), so "#f80" ends as 0xff8800ff
      // once opaque alpha is added.
      for (char c : hex) v = (v << 8) | static_cast<unsigned>(HexDigit(c) * 17);
      if (hex.size() == 3) v = (v << 8) | 0xff;
    } else if (hex.size() == 6 || hex.size() == 8) {
      for (char c : hex) v = (v << 4) | static_cast<unsigned>(HexDigit(c));
      if (hex.size() == 6) v = (v << 8) | 0xff;
    } else {
      return false;
    }
    out = FromRgba(v);
    return true;
  }
  const std::string lower = Lower(value);
  for (const Named& n : kNamedColors)
    if (lower == n.name) {
      out = FromRgba(n.rgba);
      return true;
    }
  return false;
}

std::vector<TextRun> RichText::Parse(const std::string& text, Color baseColor, int baseSize) {
  std::vector<TextRun> runs;
  Style st;
  std::string pending;
  auto current = [&] {
    TextRun r;
    r.color = st.colors.empty() ? baseColor : st.colors.back();
    r.size = st.sizes.empty() ? baseSize : st.sizes.back();
    r.bold = st.bold > 0;
    r.italic = st.italic > 0;
    return r;
  };
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun r = current();
    // A rejected tag splits the buffer without changing the style, and so may a pair like
    // "<b></b>"; joining equal neighbours hides that split.
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.color == r.color && last.size == r.size && last.bold == r.bold && last.italic == r.italic) {
        last.text += pending;
        pending.clear();
        return;
      }
    }
    r.text = std::move(pending);
    pending.clear();
    runs.push_back(std::move(r));
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      const size_t nextOpen = text.find('<', i + 1);
      // Another '<' before the '>' makes this one plain text: in "a < b <i>" only the second is
      // tried as a tag.
      if (close != std::string::npos && (nextOpen == std::string::npos || nextOpen > close)) {
        // Must come before ApplyTag, because the buffered text takes whatever style is current
        // when flushed.
        flush();  // the style may change here
        if (ApplyTag(text.substr(i + 1, close - i - 1), st)) {
          i = close + 1;
          continue;
        }
      }
    }
    pending += text[i++];
  }
  flush();
  return runs;
}

std::string RichText::Strip(const std::string& text) {
  std::string out;
  // Style is discarded here, so the base colour and size don't matter.
  for (const TextRun& r : Parse(text, Color(), 0)) out += r.text;
  return out;
}

}  // namespace engine
