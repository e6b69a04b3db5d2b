// Reloading: a changed file is taken over by what is already loaded, so references held
// to a template's root, its root components and a data asset see the new version.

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

// start comes from the file and value is state that changes in play. OnEnable copies one to the
// other, so a test can tell that the asset was reset when value equals start again.
class Score : public Asset {
 public:
  static void Register(Registry& r) { r.Add<Score, Asset>("test::ReloadScore").Field("start", &Score::start); }
  int start = 0;
  int value = 0;
  void OnEnable() override { value = start; }
};

// Adds nothing to Score but a registered name, so a file can change its type while its fields stay
// the same.
class OtherScore : public Score {
 public:
  static void Register(Registry& r) { r.Add<OtherScore, Score>("test::ReloadOtherScore"); }
};

// Carries a label to show which version of a file is loaded, and a reference to show where links
// between objects lead after a reload.
class Tag : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Tag, Component>("test::ReloadTag").Field("label", &Tag::label).Field("root", &Tag::root);
  }
  std::string label;
  Ref<GameObject> root;
};

class ContentLoaderReloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // Score goes before OtherScore because the registry refuses a type whose base it does not
    // know.
    Registry::Get().Once("test.reload", [](Registry& r) {
      Score::Register(r);
      OtherScore::Register(r);
      Tag::Register(r);
    });
    root_ = testsupport::MakeTempFolder("rs-reload");
    ASSERT_FALSE(root_.empty());
    fs::create_directories(root_ / "Resources/Prefab");
    fs::create_directories(root_ / "Parts");
  }
  void TearDown() override { testsupport::RemoveFolder(root_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  // Builds a template of two objects: root "p", whose tag holds the label, and a child whose tag
  // refers back to "p". transform is the key written on the root, so passing "rectTransform"
  // changes the root's kind of transform and leaves the rest alike.
  static std::string Panel(const std::string& label, const std::string& child, const char* transform = "transform") {
    return R"({"objects": [{"id": "p", ")" + std::string(transform) + R"(": {}, "components": [
      {"type": "test::ReloadTag", "fields": {"label": ")" +
           label + R"("}}]},
      {"id": "c", "name": ")" +
           child + R"(", "parent": "p", "components": [
      {"type": "test::ReloadTag", "fields": {"root": {"object": "p"}}}]}]})";
  }
  fs::path root_;
};

TEST_F(ContentLoaderReloadTest, ATemplateBuiltAgainKeepsItsRootAndRootComponents) {
  Write("Resources/Prefab/Panel.json", Panel("first", "old"));
  HeadlessWorld world(root_);
  ContentLoader& loader = world.Get<ContentLoader>();
  GameObject* kept = world.LoadTemplate("Prefab/Panel");
  ASSERT_NE(kept, nullptr);
  Tag* keptTag = kept->GetComponent<Tag>();
  // The loader knows the template by its path from the content root, while LoadTemplate above was
  // given a name without "Resources/" and the extension.
  const std::string file = "Resources/Prefab/Panel.json";
  ASSERT_EQ(loader.FindTemplate(file), kept);

  Write(file, Panel("second", "new"));
  ContentErrors errors;
  // Reloading takes two steps: this builds the new version as a separate object, and TakeOver then
  // moves it into the one already loaded. A file that fails here leaves the loaded template as it
  // was.
  GameObject* fresh = loader.BuildTemplateAgain(file, errors);
  ASSERT_NE(fresh, nullptr) << (errors.empty() ? "" : errors.front().ToString());
  loader.TakeOver(file, fresh);
  EXPECT_EQ(loader.FindTemplate(file), kept);
  EXPECT_EQ(kept->GetComponent<Tag>(), keptTag) << "held references to the root component stay good";
  EXPECT_EQ(keptTag->label, "second");
  // One child, not two: the old one has gone and the new one took its place.
  ASSERT_EQ(kept->transform()->childCount(), 1);
  GameObject* child = kept->transform()->GetChild(0)->gameObject();
  EXPECT_EQ(child->name(), "new");
  // The new child's reference was made to the root built with it, so taking over must also
  // redirect it to the kept root.
  EXPECT_EQ(child->GetComponent<Tag>()->root.Get(), kept) << "the moved objects point at the kept root";
}

TEST_F(ContentLoaderReloadTest, WhatCannotBeTakenOverIsRefusedAndTheLoadedVersionStays) {
  Write("Resources/Prefab/Panel.json", Panel("first", "old"));
  Write("Score.json", R"({"type": "test::ReloadScore", "fields": {"start": 3}})");
  HeadlessWorld world(root_);
  ContentLoader& loader = world.Get<ContentLoader>();
  GameObject* kept = world.LoadTemplate("Prefab/Panel");
  Score* score = world.LoadAsset<Score>("Score.json");
  ASSERT_TRUE(kept && score);
  // Differs from the start of 3, so a refused file that still reset the asset would show up at the
  // end as a changed value.
  score->value = 10;

  const struct {
    const char* file;
    std::string text;
    const char* error;
  } cases[] = {
      {"Resources/Prefab/Panel.json", Panel("x", "y", "rectTransform"), "the root changed from \"transform\""},
      {"Resources/Prefab/Panel.json", "{", ""},
      {"Score.json", R"({"type": "test::ReloadOtherScore"})", "the type changed from \"test::ReloadScore\""},
      {"Score.json", R"({"type": "test::ReloadScore", "fields": {"start": "three"}})", "expected an integer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.file, c.text);
    ContentErrors errors;
    // An asset is reread in place and answers with a bool, while a template is built anew and
    // answers with a pointer. Nothing calls TakeOver here, so the loaded template has to come
    // through the failed builds untouched.
    const bool taken = std::string(c.file) == "Score.json" ? loader.RereadAsset(c.file, errors)
                                                           : loader.BuildTemplateAgain(c.file, errors) != nullptr;
    EXPECT_FALSE(taken);
    // Stops before front() is called on an empty list.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().ToString().find(c.error), std::string::npos) << errors.front().ToString();
  }
  // Checked after all four cases, so none of them may have left a partial change.
  EXPECT_EQ(kept->GetComponent<Tag>()->label, "first");
  EXPECT_EQ(score->value, 10);

  // A good file is read into the same asset, which resets as when first loaded.
  Write("Score.json", R"({"type": "test::ReloadScore", "fields": {"start": 5}})");
  ContentErrors errors;
  EXPECT_TRUE(loader.RereadAsset("Score.json", errors));
  // The same pointer as before shows that the asset was refilled, not replaced. Its value goes
  // from 10 to the new start of 5, because OnEnable runs again.
  EXPECT_EQ(world.LoadAsset<Score>("Score.json"), score);
  EXPECT_EQ(score->value, 5);
}

// Mid and Other include Leaf directly, and Top reaches it through Mid, so Leaf has three
// includers, listed in path order. Mid has only Top, and nothing includes None.
TEST_F(ContentLoaderReloadTest, TheIncludersOfAFileAreFoundThroughOthersAsTheFilesAreNow) {
  const char* part = R"({"params": {}, "objects": [{"id": "x"}]})";
  Write("Parts/Leaf.json", part);
  Write("Parts/Mid.json", R"({"params": {}, "objects": [{"id": "m", "include": "Parts/Leaf.json"}]})");
  Write("Resources/Prefab/Top.json", R"({"objects": [{"id": "t", "include": "Parts/Mid.json"}]})");
  Write("Resources/Prefab/Other.json", R"({"objects": [{"id": "o", "include": "Parts/Leaf.json"}]})");
  Write("Resources/Prefab/None.json", R"({"objects": [{"id": "n"}]})");
  HeadlessWorld world(root_);
  ContentLoader& loader = world.Get<ContentLoader>();
  EXPECT_EQ(loader.IncludersOf("Parts/Leaf.json"),
            (std::vector<std::string>{"Parts/Mid.json", "Resources/Prefab/Other.json", "Resources/Prefab/Top.json"}));
  EXPECT_EQ(loader.IncludersOf("Parts/Mid.json"), (std::vector<std::string>{"Resources/Prefab/Top.json"}));
  EXPECT_TRUE(loader.IncludersOf("Resources/Prefab/None.json").empty());
  // Read from disk, not from what was loaded: a use added since counts.
  Write("Resources/Prefab/None.json", R"({"objects": [{"id": "n", "include": "Parts/Mid.json"}]})");
  // None was written anew after the first queries on this same loader, so an answer remembered
  // from them would miss it.
  EXPECT_EQ(loader.IncludersOf("Parts/Mid.json"),
            (std::vector<std::string>{"Resources/Prefab/None.json", "Resources/Prefab/Top.json"}));
}

}  // namespace
