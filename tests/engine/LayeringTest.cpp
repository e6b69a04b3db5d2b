// The layers stay one way: the object model stands on nothing above it, the engine knows
// no game, and the game reaches the platform only through the engine. Checked on the
// sources' own #include lines, so a wrong include fails here, with its file and line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
  std::vector<Include> out;
  const fs::path root(RS_SOURCE_DIR);
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, include)) out.push_back({fs::relative(entry.path(), root).string(), n, m[1]});
    }
  }
  return out;
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
  for (auto& p : prefixes)
    if (s.rfind(p, 0) == 0) return true;
  return false;
}

// Every include under `folder` of a project header must be in `allowed`; none may be in `banned`.
std::string Violations(const std::string& folder, const std::vector<std::string>& allowedProject,
                       const std::vector<std::string>& banned) {
  std::string out;
  for (const Include& inc : IncludesUnder(folder)) {
    const bool project = StartsWithAny(inc.target, {"engine/", "game/", "app/", "tests/", "bench/"});
    if ((project && !StartsWithAny(inc.target, allowedProject)) || StartsWithAny(inc.target, banned))
      out += inc.file + ":" + std::to_string(inc.line) + ": includes " + inc.target + "\n";
  }
  return out;
}

const std::vector<std::string> kPlatform = {"SDL", "sqlite3", "nlohmann/", "box2d/"};

TEST(Layering, TheCoreStandsOnNothingAboveIt) {
  const std::vector<std::string> below = {"engine/core/", "engine/reflect/", "engine/json/"};
  EXPECT_EQ(Violations("engine/core", below, kPlatform), "");
  EXPECT_EQ(Violations("engine/reflect", below, kPlatform), "");
  EXPECT_EQ(Violations("engine/json", {"engine/json/"}, kPlatform), "");
}

TEST(Layering, TheEngineKnowsNoGameAndTheGameNoPlatform) {
  EXPECT_EQ(Violations("engine", {"engine/"}, {}), "");
  EXPECT_EQ(Violations("game", {"engine/", "game/"}, kPlatform), "");
}

}  // namespace
