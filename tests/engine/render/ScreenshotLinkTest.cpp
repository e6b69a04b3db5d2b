// A screenshot folder someone else can write to: nothing planted there is written through.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Screenshot.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(RenderTest, ScreenshotsNeverWriteThroughLinksPlantedInTheirFolder) {
  AddImage(MakeFullRect("Red", MakeCanvas()->transform()), {1, 0, 0, 1});
  const fs::path out = root / "shots";
  const fs::path victim = root / "victim.txt";
  fs::create_directories(out);
  std::ofstream(victim) << "keep";
  // The names a writer might pick for its temporary file, and the picture's own name.
  fs::create_symlink(victim, out / ".shot.png.partial");
  fs::create_symlink(victim, out / "shot.png.tmp");
  fs::create_symlink(victim, out / "shot.png");
  std::string error;
  ASSERT_TRUE(app::TakeScreenshot(*world, out.string(), "shot", error)) << error;
  EXPECT_EQ(Read(victim), "keep");
  EXPECT_FALSE(fs::is_symlink(out / "shot.png")) << "the link at the name itself is replaced, not followed";
  EXPECT_TRUE(fs::is_regular_file(out / "shot.png"));
  for (const auto& e : fs::directory_iterator(out))
    EXPECT_EQ(e.path().filename().string().rfind(".screenshot-", 0), std::string::npos) << "temporary folder left";
}

}  // namespace
}  // namespace engine::rendertest
