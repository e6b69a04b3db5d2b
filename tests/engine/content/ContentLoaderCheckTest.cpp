// Checking: what each file under the content root is taken as, and that each kind is
// checked as the game would read it.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ContentLoaderCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    root_ = testsupport::MakeTempFolder("rs-check");
    ASSERT_FALSE(root_.empty());
    for (const char* folder : {"Scenes", "Parts", "Skeletons", "Values", "Resources/Prefab"})
      fs::create_directories(root_ / folder);
  }
  void TearDown() override { testsupport::RemoveFolder(root_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  fs::path root_;
};

TEST_F(ContentLoaderCheckTest, EachFileIsCheckedAsWhatItIs) {
  using Kind = ContentLoader::FileKind;
  // Every file is broken the way only its own kind's reading finds.
  const struct {
    const char* file;
    const char* text;
    Kind kind;
    const char* error;  // what checking it alone reports; empty: nothing
  } cases[] = {
      {"Parts/Row.json", R"({"params": {}, "objects": [{"id": "r", "components": [{"type": "Nope"}]}]})", Kind::Include,
       ""},
      {"Skeletons/S.json", R"({"bones": [{"name": "root", "parent": "missing"}], "slots": []})", Kind::Resource,
       "Skeletons/S.json: /bones/0/parent: parent bone \"missing\""},
      {"Values/V.json", R"({"type": "NoSuchAsset"})", Kind::Asset, "unknown type \"NoSuchAsset\""},
      {"Scenes/A.json", R"({"objects": [{"id": "a", "components": [{"type": "NoSceneType"}]}]})", Kind::Scene,
       "unknown type \"NoSceneType\""},
      {"Resources/Prefab/P.json", R"({"objects": [{"id": "p", "parent": "nobody"}]})", Kind::Template, "nobody"},
  };
  HeadlessWorld world(root_);
  ContentLoader& loader = world.Get<ContentLoader>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    JsonDocument doc;
    ContentErrors read;
    ASSERT_TRUE(loader.ReadJsonFile(c.file, doc, read));
    EXPECT_EQ(loader.KindOf(c.file, doc.root()), c.kind);
    ContentErrors errors;
    loader.CheckFile(c.file, errors);
    std::string all;
    for (auto& e : errors) all += e.ToString() + "\n";
    if (*c.error == '\0')
      EXPECT_TRUE(errors.empty()) << all;
    else
      EXPECT_NE(all.find(c.error), std::string::npos) << all;
  }
  // CheckAll walks them all, sorted, and finds each kind's fault (a fresh loader: one
  // reports a broken file once).
  HeadlessWorld fresh(root_);
  ContentErrors all;
  fresh.Get<ContentLoader>().CheckAll(all);
  EXPECT_EQ(fresh.Get<ContentLoader>().JsonFiles(all),
            (std::vector<std::string>{"Parts/Row.json", "Resources/Prefab/P.json", "Scenes/A.json", "Skeletons/S.json",
                                      "Values/V.json"}));
  EXPECT_GE(all.size(), 4u);
}

TEST_F(ContentLoaderCheckTest, AMissingContentFolderIsTheOneError) {
  HeadlessWorld world(root_ / "absent");
  ContentErrors errors;
  world.Get<ContentLoader>().CheckAll(errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().ToString().find("content folder not found"), std::string::npos);
}

}  // namespace
