/*
 * Checks that a content path may pass through symbolic links as long as it ends inside the content
 * root. The fixture builds a small tree with links of both kinds in the temp directory and removes
 * it after the test. One test asks ResolveContentFile directly, and the other goes through a
 * world's loader and expects the same refusal.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/core/World.h"
#include "tests/support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;

// A content root with links that stay inside it and links that leave it.
class ContentLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier run with the same id may have left.
    base = fs::temp_directory_path() / ("rs-content-links-" + std::to_string(getpid()));
    fs::remove_all(base);
    root = base / "content";
    fs::create_directories(root / "Assets");
    fs::create_directories(root / "Shared");
    fs::create_directories(base / "outside");
    std::ofstream(root / "Shared" / "Value.json") << "{}";
    std::ofstream(base / "outside" / "Secret.json") << "{}";
    // A relative link target counts from the folder of the link, so this one goes from Assets up
    // to the root and down into Shared.
    fs::create_symlink("../Shared/Value.json", root / "Assets" / "Inside.json");
    fs::create_symlink(root / "Shared", root / "SharedLink");
    fs::create_symlink(base / "outside" / "Secret.json", root / "Assets" / "Outside.json");
    // Two steps up from Assets is base, next to the content root, so this directory link leaves
    // it.
    fs::create_symlink("../../outside", root / "Assets" / "Away");
  }
  void TearDown() override { fs::remove_all(base); }
  fs::path base, root;
};

TEST_F(ContentLinksTest, LinksMayPointAnywhereInsideTheRootButNotOutside) {
  struct Case {
    const char* path;
    bool ok;
  } cases[] = {
      {"Shared/Value.json", true},         {"Assets/Inside.json", true},   {"SharedLink/Value.json", true},
      {"Assets/Missing.json", true},       {"Assets/Outside.json", false}, {"Assets/Away/Secret.json", false},
      {"Assets/Away/Missing.json", false},
  };
  for (const Case& c : cases) {
    fs::path file;
    std::string error;
    EXPECT_EQ(engine::ResolveContentFile(root, c.path, file, error), c.ok) << c.path << ": " << error;
    if (!c.ok) {
      EXPECT_EQ(error, std::string("path \"") + c.path + "\" refused: a symbolic link leads outside the content root");
    }
  }
}

TEST_F(ContentLinksTest, TheLoaderRefusesAFileBehindALinkThatLeavesTheRoot) {
  engine::RegisterEngineTypes();
  HeadlessWorld world(root);
  EXPECT_EQ(world.LoadAsset<engine::Asset>("Assets/Outside.json"), nullptr);
  ASSERT_FALSE(world.Get<engine::ContentLoader>().lastErrors().empty());
  EXPECT_EQ(world.Get<engine::ContentLoader>().lastErrors().front().ToString(),
            "Assets/Outside.json: /: path \"Assets/Outside.json\" refused: a symbolic link leads outside the content "
            "root");
}

}  // namespace
