/*
 * Tests how one JSON file includes the object tree of another and fills it with parameters. The
 * fixture writes a question stage into a fresh directory, and each test adds files that use it or
 * break the rules, then loads one with LoadTemplateAndReport. The good level is instantiated and
 * checked for the values it received and for where its references land. The failing ones return
 * null, and their errors are compared as full texts with file and position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/core/CallbackList.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Holder : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Holder, Component>("test::Holder")
        .Field("label", &Holder::label)
        .Field("count", &Holder::count)
        .Field("target", &Holder::target)
        .Field("items", &Holder::items)
        .Field("onTap", &Holder::onTap)
        .Method("Bump", &Holder::Bump);
  }
  std::string label;
  int count = 0;
  Ref<GameObject> target;
  std::vector<std::string> items;
  CallbackList<> onTap;
  // Not registered as a field, so no file can set it and a count of 1 can only come from Bump
  // being called.
  int bumps = 0;
  void Bump() { ++bumps; }
};

// A stage written once: a question, a picture child, a reaction the includer supplies.
const char* kStage = R"({
  "params": { "question": null, "answers": [], "reaction": [], "tries": 3 },
  "objects": [
    { "id": "stage", "components": [ { "type": "test::Holder", "fields": {
        "label": { "param": "question" }, "items": { "param": "answers" },
        "count": { "param": "tries" }, "target": { "object": "picture" },
        "onTap": { "param": "reaction" } } } ] },
    { "id": "picture", "parent": "stage", "transform": { "localPosition": [0, 5, 0] } }
  ]
})";

class IncludeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Registry::Get().Once("test.include", [](Registry& r) { Holder::Register(r); });
    root_ = fs::temp_directory_path() / ("rs-include-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Stages");
    fs::create_directories(root_ / "Levels");
    // Of the stage's parameters only "question" defaults to null and so must be given. Left out,
    // "answers" and "reaction" are empty lists and "tries" is 3.
    Write("Stages/Question.json", kStage);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The stream is a temporary that closes at the semicolon, so the file is complete before a world
  // reads it. The folder must already exist, since opening a file does not create one.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel) << text; }
  // Copies the texts out, so they stay as they were whatever the loader does next.
  std::vector<std::string> Errors(World& w) {
    std::vector<std::string> out;
    for (auto& e : w.Get<ContentLoader>().lastErrors()) out.push_back(e.ToString());
    return out;
  }
  fs::path root_;
};

TEST_F(IncludeTest, AStageIsAFewLinesOfTheLevel) {
  // References cross the file border both ways: the level points at the picture inside the first
  // use, and the reaction it passes in points back at its own Holder. The second use gives only
  // the required parameter.
  Write("Levels/L.json", R"({ "objects": [
    { "id": "level", "components": [ { "type": "test::Holder", "fields": {
        "target": { "object": "one/picture" } } } ] },
    { "id": "one", "parent": "level", "include": "Stages/Question.json", "name": "First", "active": false,
      "transform": { "localPosition": [7, 0, 0] },
      "params": { "question": "Which one?", "answers": ["apple", "pear"],
                  "reaction": [ { "target": { "component": ["level", "test::Holder"] }, "method": "Bump" } ] } },
    { "id": "two", "parent": "level", "include": "Stages/Question.json", "params": { "question": "Count them" } }
  ] })");
  HeadlessWorld world(root_);
  GameObject* t = world.Get<ContentLoader>().LoadTemplateAndReport("Levels/L.json");
  ASSERT_NE(t, nullptr) << ::testing::PrintToString(Errors(world));
  GameObject* level = world.Instantiate(t);
  auto* lh = level->GetComponent<Holder>();
  ASSERT_EQ(level->transform()->childCount(), 2);
  // Children keep the order of the file, so index 0 is "one" and index 1 is "two".
  GameObject* one = level->transform()->GetChild(0)->gameObject();
  GameObject* two = level->transform()->GetChild(1)->gameObject();
  EXPECT_EQ(one->name(), "First");
  EXPECT_FALSE(one->activeSelf());
  EXPECT_EQ(one->transform()->localPosition(), (Vector3{7, 0, 0})) << "the entry's placement wins";
  // This entry gives no name, so the object keeps the one from the stage, where the root's id is
  // "stage".
  EXPECT_EQ(two->name(), "stage");

  auto* h1 = one->GetComponent<Holder>();
  EXPECT_EQ(h1->label, "Which one?");
  EXPECT_EQ(h1->items, (std::vector<std::string>{"apple", "pear"}));
  EXPECT_EQ(h1->count, 3) << "a default fills an omitted parameter";
  ASSERT_TRUE(h1->target);
  EXPECT_EQ(h1->target->transform()->parent(), one->transform()) << "local ids stay local to each use";
  EXPECT_EQ(lh->target.Get(), h1->target.Get()) << "the includer reaches inside as id/localId";
  // The stage declares onTap but knows no object called "level". The call reaches the level's
  // Holder because the parameter was resolved in the file that wrote it.
  h1->onTap.Invoke();
  EXPECT_EQ(lh->bumps, 1) << "a parameter's references resolve in the including file";

  auto* h2 = two->GetComponent<Holder>();
  EXPECT_EQ(h2->label, "Count them");
  EXPECT_TRUE(h2->items.empty());
  // Both uses come from one file, yet each builds its own picture, so the targets must differ.
  EXPECT_NE(h2->target.Get(), h1->target.Get());
}

TEST_F(IncludeTest, ParameterMistakesAreReportedWhereTheyAre) {
  // The second object includes the file it stands in, the shortest possible cycle.
  Write("Stages/Loop.json", R"({ "params": {}, "objects": [
    { "id": "a", "components": [] }, { "id": "b", "parent": "a", "include": "Stages/Loop.json" } ] })");
  // Declares no parameters but asks for one, so the mistake lies in the included file and is
  // reported under its name, not the level's.
  Write("Stages/Undeclared.json", R"({ "params": {}, "objects": [
    { "id": "a", "components": [ { "type": "test::Holder", "fields": { "label": { "param": "nope" } } } ] } ] })");
  // Five faulty uses in one file, to show that a load goes on past the first error. "level" is
  // object 0, so s1 to s5 are reported as /objects/1 to /objects/5 where the error is in this
  // file.
  Write("Levels/Bad.json", R"({ "objects": [
    { "id": "level" },
    { "id": "s1", "parent": "level", "include": "Stages/Question.json",
      "params": { "question": 5, "colour": "red" } },
    { "id": "s2", "parent": "level", "include": "Stages/Question.json" },
    { "id": "s3", "parent": "level", "include": "Stages/Loop.json" },
    { "id": "s4", "parent": "level", "include": "Stages/Missing.json" },
    { "id": "s5", "parent": "level", "include": "Stages/Undeclared.json" }
  ] })");
  HeadlessWorld world(root_);
  EXPECT_EQ(world.Get<ContentLoader>().LoadTemplateAndReport("Levels/Bad.json"), nullptr);
  const auto got = Errors(world);
  // The first two errors both come from s1, which gives a number for a string and a parameter that
  // does not exist. The cycle text lists the way in, from the file being loaded to the name that
  // comes up twice.
  const std::vector<std::string> want = {
      "Levels/Bad.json: /objects/1/params/colour: \"Stages/Question.json\" has no parameter \"colour\"",
      "Levels/Bad.json: /objects/1/params/question: expected a string, found an integer",
      "Levels/Bad.json: /objects/2: missing parameter \"question\" of \"Stages/Question.json\"",
      "Stages/Loop.json: /objects/1/include: include cycle: Levels/Bad.json -> Stages/Loop.json -> Stages/Loop.json",
      "Levels/Bad.json: /objects/4/include: cannot include \"Stages/Missing.json\"",
      "Stages/Undeclared.json: /objects/0/components/0/fields/label: unknown parameter \"nope\"; declare it under "
      "\"params\"",
  };
  // Looks for each text in any order and does not compare the sizes, so further errors would not
  // fail this test.
  for (auto& w : want)
    EXPECT_NE(std::find(got.begin(), got.end(), w), got.end()) << "missing: " << w << "\n"
                                                               << ::testing::PrintToString(got);
}

TEST_F(IncludeTest, ParamOutsideAnIncludedFileIsAnError) {
  // This file is loaded directly, so no including entry could supply a value. The error differs
  // from the one for an undeclared parameter, because here "param" itself has no meaning.
  Write("Levels/Plain.json", R"({ "objects": [
    { "id": "a", "components": [ { "type": "test::Holder", "fields": { "label": { "param": "x" } } } ] } ] })");
  HeadlessWorld world(root_);
  EXPECT_EQ(world.Get<ContentLoader>().LoadTemplateAndReport("Levels/Plain.json"), nullptr);
  const auto got = Errors(world);
  // Exactly one error: the misplaced "param" must not bring a second complaint about the label's
  // type. Being fatal, the check also guards got[0].
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0],
            "Levels/Plain.json: /objects/0/components/0/fields/label: \"param\" is only known in a file used through "
            "\"include\"");
}

}  // namespace
