// What the build cannot see of the layers. Each engine floor compiles against an include
// folder holding only itself and the floors below (engine/CMakeLists.txt), so a climbing
// "engine/..." include does not compile. Two ways around that remain, checked here on the
// sources' own #include lines with their file and line: a quoted include relative to the
// including file, which the compiler finds beside it whatever the include path; and the
// platform's headers, which sit in the system folders every library sees.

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
  bool quoted;
  std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
  std::vector<Include> out;
  const fs::path root(RS_SOURCE_DIR);
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, include))
        out.push_back({fs::relative(entry.path(), root).string(), n, m[1] == "\"", m[2]});
    }
  }
  return out;
}

bool StartsWithAny(const std::string& s, const std::vector<std::string>& prefixes) {
  for (auto& p : prefixes)
    if (s.rfind(p, 0) == 0) return true;
  return false;
}

std::string Where(const Include& inc) {
  return inc.file + ":" + std::to_string(inc.line) + ": includes " + inc.target + "\n";
}

TEST(Layering, ProjectIncludesNameTheirFloorFromTheRoot) {
  for (const char* folder : {"engine", "game", "app"}) {
    std::string out;
    for (const Include& inc : IncludesUnder(folder))
      if (inc.quoted && !StartsWithAny(inc.target, {"engine/", "game/", "app/"})) out += Where(inc);
    EXPECT_EQ(out, "") << "in " << folder;
  }
}

// The platform's headers, and the folders that may include each (every other folder may not).
struct PlatformHeader {
  std::string prefix;
  std::vector<std::string> homes;
};

TEST(Layering, PlatformHeadersStayInTheirBackends) {
  const std::vector<PlatformHeader> headers = {
      {"SDL", {"engine/render/", "engine/audio/", "engine/platform/"}},
      {"sqlite3", {"engine/store/", "engine/services/"}},
      {"box2d/", {"engine/physics2d/"}},
      {"nlohmann/", {}},  // the engine reads JSON with its own reader
  };
  for (const char* folder : {"engine", "game", "app"})
    for (const Include& inc : IncludesUnder(folder))
      for (const PlatformHeader& h : headers) {
        if (inc.quoted || inc.target.rfind(h.prefix, 0) != 0) continue;
        EXPECT_TRUE(StartsWithAny(inc.file, h.homes)) << Where(inc);
      }
}

}  // namespace
