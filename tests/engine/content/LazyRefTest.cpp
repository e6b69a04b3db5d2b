/*
 * Checks when a LazyRef builds the template it names and where failures are reported. Loading a
 * Shelf reads the paths in its list; the first Get() on an entry builds that template, which may
 * in turn read a Tally. Errors from such a late build go to the world's log, while those met in a
 * direct load or a check go to the ContentErrors list passed in. The test types must be registered
 * before content is loaded, which the fixture does in SetUp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/LazyRef.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Tally : public Asset {
 public:
  static void Register(Registry& r) { r.Add<Tally, Asset>("test::Tally").Field("start", &Tally::start); }
  int start = 0;
};

class Item : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Item, Component>("test::Item").Field("label", &Item::label).Field("counter", &Item::counter);
  }
  std::string label;
  Ref<Tally> counter;
};

class Shelf : public Asset {
 public:
  static void Register(Registry& r) { r.Add<Shelf, Asset>("test::Shelf").Field("items", &Shelf::items); }
  std::vector<LazyRef<Item>> items;
};

class LazyRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // SetUp runs before each test while the registry is shared between them, so the key keeps
    // these types from being added twice.
    Registry::Get().Once("test.lazy", [](Registry& r) {
      Tally::Register(r);
      Item::Register(r);
      Shelf::Register(r);
    });
  }
  HeadlessWorld world{std::string(RS_FIXTURES_DIR) + "/lazy"};
  ContentLoader& loader() { return world.Get<ContentLoader>(); }
  // Copies the text of the error lines logged so far, oldest first. Other levels are left out, so
  // they cannot upset an exact comparison.
  std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (auto& l : world.log().lines())
      if (l.level == DebugLog::Level::Error) out.emplace_back(l.text);
    return out;
  }
};

TEST_F(LazyRefTest, ATemplateIsBuiltWhenFirstUsedAndIsTheOneTheLoaderKeeps) {
  auto* shelf = world.LoadAsset<Shelf>("Lists/Shelf.json");
  ASSERT_NE(shelf, nullptr);
  // By index: 0 and 4 name Good.json, 1 names Broken.json, 2 a file whose object is not an Item,
  // and 3 is null.
  ASSERT_EQ(shelf->items.size(), 5u);
  EXPECT_TRUE(Errors().empty()) << "a broken template is not read until it is used";
  EXPECT_EQ(loader().FindTemplate("Items/Good.json"), nullptr);
  EXPECT_EQ(world.FindLoadedAsset("Assets/Counter.json"), nullptr) << "nothing the template needs is read either";
  EXPECT_FALSE(shelf->items[0].IsBuilt());
  EXPECT_EQ(shelf->items[0].path(), "Items/Good.json");

  Item* good = shelf->items[0].Get();
  ASSERT_NE(good, nullptr);
  EXPECT_TRUE(shelf->items[0].IsBuilt());
  EXPECT_EQ(good->gameObject(), loader().FindTemplate("Items/Good.json"));
  EXPECT_TRUE(good->gameObject()->isTemplate());
  EXPECT_EQ(good->label, "good");
  ASSERT_TRUE(good->counter);
  EXPECT_EQ(good->counter->start, 4);
  EXPECT_EQ(shelf->items[4].Get(), good) << "two references to one file are one template";
  EXPECT_EQ(world.LoadTemplate("Items/Good.json"), good->gameObject()) << "the same template a direct load gives";

  // What a clone of it holds is the same as a template read at once would give.
  Item* copy = world.Instantiate(good);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->gameObject()->isTemplate());
  EXPECT_EQ(copy->label, "good");
  // The Tally lies outside the template, so the clone refers to the same asset instead of a copy
  // of it.
  EXPECT_EQ(copy->counter.Get(), good->counter.Get());
  ASSERT_EQ(copy->transform()->childCount(), 1u);
  EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());

  EXPECT_FALSE(shelf->items[3]) << "null stays none";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LazyRefTest, ABrokenTemplateIsReportedWhenFirstUsedNamingItsFileAndTheReference) {
  auto* shelf = world.LoadAsset<Shelf>("Lists/Shelf.json");
  ASSERT_NE(shelf, nullptr);
  struct Case {
    size_t index;
    std::vector<std::string> reported;
  };
  // Item 1 gives two lines: the fault inside the template's own file, then the shelf entry that
  // asked for it. Item 2 is of the wrong kind, not malformed, so the shelf's line stands alone.
  const std::vector<Case> cases = {
      {1,
       {"Items/Broken.json: /objects/0/components/0/fields/lable: unknown field \"lable\" on test::Item",
        "Lists/Shelf.json: /fields/items/1: cannot load \"Items/Broken.json\""}},
      {2, {"Lists/Shelf.json: /fields/items/2: refers to GameObject \"Plain\", expected " + TypeNameOf<Item>()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.index));
    // Clearing once per case, and not between the two Get() calls, lets the second comparison show
    // that nothing was added.
    world.log().Clear();
    EXPECT_EQ(shelf->items[c.index].Get(), nullptr);
    EXPECT_EQ(Errors(), c.reported);
    EXPECT_EQ(shelf->items[c.index].Get(), nullptr);
    EXPECT_EQ(Errors(), c.reported) << "said once, however often it is asked for";
  }
  EXPECT_NE(shelf->items[0].Get(), nullptr) << "the others still build";
}

TEST_F(LazyRefTest, APathThatCannotBeBuiltIsReportedWhenTheReferenceIsRead) {
  ContentErrors errors;
  EXPECT_EQ(loader().LoadAsset("Lists/Missing.json", errors), nullptr);
  std::vector<std::string> lines;
  for (auto& e : errors) lines.push_back(e.ToString());
  // Two entries with two lines each: the reason under the path that failed, then the place in the
  // list that named it.
  ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
  // Calling rfind with position 0 tests for a prefix, which leaves the rest of the message open.
  EXPECT_EQ(lines[0].rfind("Items/Gone.json: /: file not found", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "Lists/Missing.json: /fields/items/0: cannot load \"Items/Gone.json\"");
  EXPECT_EQ(lines[2].rfind("../Outside.json: /: ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Lists/Missing.json: /fields/items/1: cannot load \"../Outside.json\"");
}

TEST_F(LazyRefTest, ACheckBuildsEveryTemplateAsItReads) {
  ContentErrors errors;
  loader().CheckAll(errors);
  std::vector<std::string> lines;
  for (auto& e : errors) lines.push_back(e.ToString());
  // The explicit std::string is needed because the loop takes the list's type from its elements,
  // which must all agree; the entry built with + is a std::string already.
  for (const std::string& want : {
           std::string(
               "Items/Broken.json: /objects/0/components/0/fields/lable: unknown field \"lable\" on test::Item"),
           std::string("Lists/Shelf.json: /fields/items/1: cannot load \"Items/Broken.json\""),
           "Lists/Shelf.json: /fields/items/2: refers to GameObject \"Plain\", expected " + TypeNameOf<Item>(),
           std::string("Lists/Missing.json: /fields/items/0: cannot load \"Items/Gone.json\""),
       })
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want << "\n"
                                                                        << ::testing::PrintToString(lines);
}

TEST_F(LazyRefTest, AReferenceThatOutlivesItsLoaderBuildsNothing) {
  World bare;
  auto other = std::make_unique<ContentLoader>(bare, loader().root());
  ContentErrors errors;
  auto* shelf = dynamic_cast<Shelf*>(other->LoadAsset("Lists/Shelf.json", errors));
  ASSERT_NE(shelf, nullptr);
  // Copied before the loader goes, so the later Get() does not pass through shelf, which came from
  // that loader.
  const LazyRef<Item> kept = shelf->items[0];
  other.reset();
  EXPECT_EQ(kept.Get(), nullptr);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
