// Every input a fuzz target once crashed on (tests/fixtures/fuzz/TARGET/), replayed
// through the same code: each must now be accepted or refused cleanly.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "fuzz/FuzzInputs.h"

namespace {

namespace fs = std::filesystem;

void ReplayAll(const std::string& target, const std::function<void(const std::string&)>& replay) {
  const fs::path dir = fs::path(RS_FIXTURES_DIR) / "fuzz" / target;
  if (!fs::is_directory(dir)) return;  // no crash found for this target yet
  for (const auto& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() == ".md") continue;
    SCOPED_TRACE(e.path().string());
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    replay(ss.str());
  }
}

TEST(FuzzFixturesTest, EveryInputThatOnceCrashedIsNowHandled) {
  ReplayAll("json_reader", fuzz::ReadJson);
  ReplayAll("player_script", fuzz::ParseScript);
  ReplayAll("skeleton_reader", fuzz::ReadSkeleton);
  fuzz::ContentSandbox sandbox(RS_CONTENT_DIR);
  ReplayAll("content_loader", [&](const std::string& input) { sandbox.Load(input); });
}

}  // namespace
