#pragma once
// Finds a font for labels on the machine the game runs on; the content ships none.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class FontFinder {
 public:
  // A family's faces; the styled ones are empty when the family has none on disk (the
  // text renderer then slants or thickens the regular face itself).
  struct Files {
    std::filesystem::path regular, bold, italic, boldItalic;
    bool found() const { return !regular.empty(); }
  };

  // Looks, in order, at $RIDDLESTAGE_FONT, the usual places of common sans-serif fonts,
  // fontconfig's choice for "sans-serif", and the system font folders.
  static Files Find();
  // The faces named like `regular`'s family beside it (DejaVuSans-Bold.ttf beside
  // DejaVuSans.ttf, LiberationSans-Italic.ttf beside LiberationSans-Regular.ttf).
  static Files WithStyles(const std::filesystem::path& regular);
  // The best regular face among font files under `folders` (sans-serif, upright, not bold
  // preferred); empty when there is none.
  static std::filesystem::path Scan(const std::vector<std::filesystem::path>& folders);
  // fontconfig's file for a pattern, asked through its fc-match tool; empty without it.
  static std::filesystem::path AskFontconfig(const std::string& pattern);
};

}  // namespace engine
