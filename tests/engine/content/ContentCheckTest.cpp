/*
 * Runs the loader's check over small content folders and compares the complete error texts. A test
 * component carries a rule that reports empty items at once and gathers keys to be judged at the
 * end of the run. The fixture writes a project file, an empty scene and two nested includes, and
 * each test adds its own files before the check runs in a new world. The expected pointers show
 * that an error lands where the value was written, even when include parameters carried it. The
 * last test loads a template directly and expects the rule to stay quiet.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Needs items; across every file, no two objects may share a name.
class Checked : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Checked, Component>("test::Checked")
        .Field("items", &Checked::items)
        .Field("key", &Checked::key)
        .Check([](const Checked& c, CheckContext& ctx) {
          if (c.items.empty()) ctx.Error("items", "needs items");
          if (c.key.empty()) return;
          struct Keys {
            std::vector<std::pair<std::string, ContentError>> seen;
            bool judged = false;
          };
          // Shared by the component checks of one run, which is how keys from different files
          // meet.
          Keys& keys = ctx.run().Gathered<Keys>();
          // The place is noted now, with an empty message, because the verdict falls later, when
          // this component's context is no longer at hand.
          keys.seen.push_back({c.key, ctx.At("key", "")});
          // Lets only the first keyed component add the final step; otherwise each one would add
          // its own and the same error would be reported several times.
          if (keys.judged) return;
          keys.judged = true;
          // The step holds keys by reference, so it relies on the run keeping the gathered object
          // until the end.
          ctx.run().AtEnd([&keys](ContentErrors& errors) {
            for (size_t i = 1; i < keys.seen.size(); ++i)
              if (keys.seen[i].first == keys.seen[0].first)
                errors.push_back({keys.seen[i].second.file, keys.seen[i].second.pointer, "key taken"});
          });
        });
  }
  std::vector<std::string> items;
  std::string key;
};

class ContentCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Registry::Get().Once("test.content-check", [](Registry& r) { Checked::Register(r); });
    // The process id and test name keep tests that run at the same time apart; the removal below
    // clears what an earlier run may have left under the same name.
    root_ = fs::temp_directory_path() / ("rs-content-check-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Write opens a file but creates no folder, so the folders must exist first.
    for (const char* d : {"Stages", "Levels", "Scenes"}) fs::create_directories(root_ / d);
    Write("Project.json", R"({"firstScene": "Scenes/Main.json"})");
    Write("Scenes/Main.json", R"({"objects": []})");
    // Inner's items come from its includer, Outer passes its own parameter on.
    Write("Stages/Inner.json", R"({"params": {"items": [], "key": ""}, "objects": [
      {"id": "i", "components": [{"type": "test::Checked",
        "fields": {"items": {"param": "items"}, "key": {"param": "key"}}}]}]})");
    Write("Stages/Outer.json", R"({"params": {"list": null}, "objects": [
      {"id": "o", "include": "Stages/Inner.json", "params": {"items": {"param": "list"}}}]})");
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  // Each call reads the files as they are now, through a new world with no earlier loads.
  std::vector<std::string> Check() {
    HeadlessWorld world(root_);
    ContentErrors errors;
    world.Get<ContentLoader>().CheckAll(errors);
    std::vector<std::string> out;
    for (auto& e : errors) out.push_back(e.ToString());
    return out;
  }
  fs::path root_;
};

// Object b's empty list travels through Outer into Inner but is reported at b's own "list". Object
// c gives no items, so the blame falls on Inner's default, and d, which never wrote the field,
// gets the pointer it would have had. Only e has items and passes.
TEST_F(ContentCheckTest, ARuleReportsWhereTheFieldWasWrittenThroughEveryInclude) {
  Write("Scenes/L.json", R"({"objects": [
    {"id": "a", "components": [{"type": "test::Checked", "fields": {"items": []}}]},
    {"id": "b", "include": "Stages/Outer.json", "params": {"list": []}},
    {"id": "c", "include": "Stages/Inner.json", "params": {"key": "x"}},
    {"id": "d", "components": [{"type": "test::Checked"}]},
    {"id": "e", "include": "Stages/Outer.json", "params": {"list": ["fine"]}}
  ]})");
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "Scenes/L.json: /objects/0/components/0/fields/items: needs items",
                         "Scenes/L.json: /objects/1/params/list: needs items",
                         "Stages/Inner.json: /params/items: needs items",  // the default, written there
                         "Scenes/L.json: /objects/3/components/0/fields/items: needs items",
                     }));
}

// The keys are "k" in A, then "other" and "k" in B. The repeat is reported at its include
// parameter in B, not inside Inner.
TEST_F(ContentCheckTest, ARuleOverSeveralFilesJudgesOnceEveryFileIsBuilt) {
  Write("Scenes/A.json", R"({"objects": [
    {"id": "a", "components": [{"type": "test::Checked", "fields": {"items": ["1"], "key": "k"}}]}]})");
  Write("Scenes/B.json", R"({"objects": [
    {"id": "x", "components": [{"type": "test::Checked", "fields": {"items": ["1"], "key": "other"}}]},
    {"id": "b", "include": "Stages/Inner.json", "params": {"items": ["2"], "key": "k"}}]})");
  EXPECT_EQ(Check(), (std::vector<std::string>{"Scenes/B.json: /objects/1/params/key: key taken"}));
}

// The component has no items, which the check would report, yet loading it gives a template and no
// errors.
TEST_F(ContentCheckTest, TheRulesAreForCheckNotForPlay) {
  Write("Levels/L.json", R"({"objects": [{"id": "a", "components": [{"type": "test::Checked"}]}]})");
  HeadlessWorld world(root_);
  ContentErrors errors;
  EXPECT_NE(world.Get<ContentLoader>().LoadTemplate("Levels/L.json", errors), nullptr);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
