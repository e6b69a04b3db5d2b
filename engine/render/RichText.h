#pragma once
// The markup a label's text may carry: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, and
// <size=N>, each closed by its </tag>. Anything that is not a well-formed tag, and a
// closing tag with nothing open, is ordinary text.

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// A stretch of text drawn in one style.
struct TextRun {
  std::string text;
  Color color;
  int size = 0;
  bool bold = false;
  bool italic = false;
};

class RichText {
 public:
  // Runs in reading order; neighbouring text of one style forms one run.
  static std::vector<TextRun> Parse(const std::string& text, Color baseColor, int baseSize);
  // The text without its tags.
  static std::string Strip(const std::string& text);
  // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white"...).
  static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace engine
