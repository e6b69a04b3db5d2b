/*
 * Tests hot reload: files change on disk while a world holds what was loaded from them, and a poll
 * of the watcher must take the change in or refuse it. A good change is read into the object
 * already there, so pointers and refs to it stay valid, and a bad one leaves that object as it
 * was. The fixture loads a shelf, the box template the shelf refers to, and one of two levels
 * before it makes the watcher, so tests can tell loaded files from those that are only on disk.
 * Most checks compare objects held from before the poll and the log lines written since.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Part : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Part, Component>("test::Part").Field("label", &Part::label).Field("target", &Part::target);
  }
  std::string label;
  Ref<GameObject> target;
};

// Present in some versions of a file and absent from others, so tests can watch a component come
// and go on an object that is kept.
class Extra : public Component {
 public:
  static void Register(Registry& r) { r.Add<Extra, Component>("test::Extra").Field("size", &Extra::size); }
  int size = 0;
};

// Holds a template's root component from outside, as a level list does.
class Shelf : public Asset {
 public:
  static void Register(Registry& r) {
    r.Add<Shelf, Asset>("test::Shelf").Field("box", &Shelf::box).Field("count", &Shelf::count);
  }
  // The file gives a template here, but the field is typed as a component, so the reference lands
  // on the Part of the template's root.
  Ref<Part> box;
  int count = 0;
  // Counts the times the asset was set up, which shows whether a reload runs the hook again.
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// A box whose lid points back at the box: a reference to the root from inside the tree.
std::string Box(const std::string& label, const std::string& child = "lid", const std::string& extra = "",
                std::string target = "") {
  // By default the box points at its child, whatever the child is called. Passing another id, such
  // as "nope", makes a dangling reference. The extra text is pasted after the first component, so
  // it has to start with a comma.
  if (target.empty()) target = child;
  return R"({ "objects": [
    { "id": "box", "components": [ { "type": "test::Part", "fields": { "label": ")" +
         label + R"(", "target": { "object": ")" + target + R"(" } } })" + extra + R"( ] },
    { "id": ")" +
         child + R"(", "parent": "box", "components": [ { "type": "test::Part",
        "fields": { "target": { "object": "box" } } } ] } ] })";
}

// A null default makes the parameter required: a use that leaves it out is an error.
const char* kStage = R"({ "params": { "question": null },
  "objects": [ { "id": "stage", "components": [ { "type": "test::Part",
      "fields": { "label": { "param": "question" } } } ] } ] })";

// The question is pasted into the JSON unescaped, so it must not hold quotes or backslashes. The
// including entry is the second object, which is why errors about it read /objects/1.
std::string Level(const std::string& question) {
  return R"({ "objects": [ { "id": "level" },
    { "id": "one", "parent": "level", "include": "Stages/Stage.json", "params": { "question": ")" +
         question + R"(" } } ] })";
}

class ContentWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Registry::Get().Once("test.watcher", [](Registry& r) {
      Part::Register(r);
      Extra::Register(r);
      Shelf::Register(r);
    });
    // Process id and test name together give each test a directory of its own, even when several
    // test processes run at once.
    root_ = fs::temp_directory_path() / ("rs-watch-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    for (const char* d : {"Resources/Prefab", "Values", "Stages", "Levels"}) fs::create_directories(root_ / d);
    Write("Resources/Prefab/Box.json", Box("one"));
    Write("Values/Shelf.json",
          R"({ "type": "test::Shelf", "fields": { "box": { "template": "Prefab/Box" }, "count": 1 } })");
    Write("Stages/Stage.json", kStage);
    Write("Levels/L.json", Level("Which one?"));
    Write("Levels/M.json", Level("How many?"));
    world_ = std::make_unique<HeadlessWorld>(root_);
    // Loading the shelf brings in the box template as well, since its box field refers to it.
    shelf_ = world_->LoadAsset<Shelf>("Values/Shelf.json");
    // A fatal failure in SetUp keeps the test body from running, so tests may use shelf_ without
    // checking it.
    ASSERT_NE(shelf_, nullptr);
    // L.json is loaded and M.json is deliberately not, which gives the stage template one loaded
    // use and one that exists only on disk.
    ASSERT_NE(loader().LoadTemplateAndReport("Levels/L.json"), nullptr);
    // Made last, so the files written above are its starting point and a first Poll finds nothing
    // changed.
    watcher_ = std::make_unique<ContentWatcher>(*world_, loader());
  }
  void TearDown() override {
    // The watcher was built on the world and its loader, so it goes before them, and the files go
    // last.
    watcher_.reset();
    world_.reset();
    fs::remove_all(root_);
  }
  // Writes a file and moves its time on, so a change shows however coarse the clock of the file system.
  void Write(const std::string& rel, const std::string& text) {
    const fs::path file = root_ / rel;
    std::error_code ec;
    // For a new file this fails and sets ec instead of throwing, and the time is then left as the
    // write made it.
    const auto before = fs::last_write_time(file, ec);
    // The temporary stream closes at the end of this statement. The text is therefore on disk
    // before the time is set below, and a late flush cannot overwrite that time.
    std::ofstream(file, std::ios::trunc) << text;
    // Counted from the old time, not from now, so quick rewrites still differ: three writes in one
    // second give t, t + 2 s and t + 4 s.
    if (!ec) fs::last_write_time(file, before + std::chrono::seconds(2));
  }
  ContentLoader& loader() { return world_->Get<ContentLoader>(); }
  // The log lines written since `from`, one a line.
  std::string LogSince(size_t from) {
    std::ostringstream out;
    const auto& lines = world_->log().lines();
    for (size_t i = from; i < lines.size(); ++i) out << lines[i].text << "\n";
    return out.str();
  }
  GameObject* Template(const std::string& file) { return loader().FindTemplate(file); }

  fs::path root_;
  std::unique_ptr<HeadlessWorld> world_;
  std::unique_ptr<ContentWatcher> watcher_;
  Shelf* shelf_ = nullptr;
};

TEST_F(ContentWatcherTest, AChangedTemplateIsReadAgainIntoTheSameRootSoEveryHolderSeesIt) {
  Part* box = shelf_->box.Get();
  ASSERT_NE(box, nullptr);
  GameObject* root = box->gameObject();
  // Held as a Ref because the lid is destroyed by the reload, and the test asks afterwards whether
  // it is gone.
  Ref<GameObject> oldLid(root->transform()->children().at(0)->gameObject());
  std::vector<ContentWatcher::Reload> heard;
  // The list is captured by reference, so no Poll may follow once the test body has ended.
  watcher_->OnReloaded.Add(this, [&](const ContentWatcher::Reload& r) { heard.push_back(r); });

  EXPECT_EQ(watcher_->Poll(), 0u) << "nothing changed yet";
  EXPECT_TRUE(heard.empty());

  // One write changes three things at once: the label, the name of the child, and a second
  // component on the root.
  Write("Resources/Prefab/Box.json", Box("two", "cover", R"(, { "type": "test::Extra", "fields": { "size": 4 } })"));
  const size_t from = world_->log().lines().size();
  EXPECT_EQ(watcher_->Poll(), 1u);
  // Compared whole, so a single reload must log exactly this one line.
  EXPECT_EQ(LogSince(from), "watch: reloaded Resources/Prefab/Box.json\n");

  ASSERT_EQ(shelf_->box.Get(), box) << "the holder's reference still answers, with the same component";
  EXPECT_EQ(box->label, "two");
  ASSERT_NE(root->GetComponent<Extra>(), nullptr) << "a component the new version adds is on the kept root";
  EXPECT_EQ(root->GetComponent<Extra>()->size, 4);
  EXPECT_FALSE(oldLid) << "the objects below the root are the new version's";
  ASSERT_EQ(root->transform()->children().size(), 1u);
  GameObject* cover = root->transform()->children()[0]->gameObject();
  EXPECT_EQ(cover->name(), "cover");
  EXPECT_EQ(box->target.Get(), cover);
  // In the file this refers to the object "box". The reload must point it at the root that was
  // kept, not at one built while reading the new version.
  EXPECT_EQ(cover->GetComponent<Part>()->target.Get(), root)
      << "a reference to the root inside the tree is the kept root";
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].Rebuilt(root));

  // A copy made from now on is the new version; dropping a component takes it off.
  GameObject* copy = world_->Instantiate(root);
  EXPECT_EQ(copy->GetComponent<Part>()->label, "two");
  // The copy's reference leads to the copy's own child, not to the template's.
  EXPECT_EQ(copy->GetComponent<Part>()->target.Get(), copy->transform()->children()[0]->gameObject());
  // This version has no Extra, so the component added by the last one must be taken off the kept
  // root.
  Write("Resources/Prefab/Box.json", Box("three"));
  watcher_->Poll();
  EXPECT_EQ(root->GetComponent<Extra>(), nullptr);
  EXPECT_EQ(shelf_->box->label, "three");
}

TEST_F(ContentWatcherTest, AChangeThatFailsIsReportedAndTheLastGoodVersionStays) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;  // a line the errors must hold
  };
  // Each case fails at a different stage: parsing, a reference within the file, a reference to
  // another file, type lookup, and the kind of transform the kept root has. The missing asset is
  // reported under its own path, yet it is the box that gets refused.
  const std::vector<Case> cases = {
      {"malformed JSON", R"({ "objects": [ { "id": "box", )", "Resources/Prefab/Box.json: /: malformed JSON at"},
      {"dangling object", Box("two", "lid", "", "nope"),
       "Resources/Prefab/Box.json: /objects/0/components/0/fields/target: no object with id \"nope\""},
      {"missing asset",
       R"({ "objects": [ { "id": "box", "components": [ { "type": "test::Part", "fields": { "target": { "asset": "Values/Missing.json" } } } ] } ] })",
       "Values/Missing.json: /: file not found"},
      {"unknown type", R"({ "objects": [ { "id": "box", "components": [ { "type": "test::Nope" } ] } ] })",
       "Resources/Prefab/Box.json: /objects/0/components/0/type: unknown type \"test::Nope\""},
      {"root turned into a UI rect", R"({ "objects": [ { "id": "box", "rectTransform": {} } ] })",
       "Resources/Prefab/Box.json: /: the root changed from \"transform\" to \"rectTransform\""},
  };
  GameObject* root = Template("Resources/Prefab/Box.json");
  Ref<GameObject> lid(root->transform()->children().at(0)->gameObject());
  // No case leaves a trace, so all of them start from the same good version "one" and can share
  // the root and lid fetched above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("Resources/Prefab/Box.json", c.text);
    const size_t from = world_->log().lines().size();
    watcher_->Poll();
    const std::string log = LogSince(from);
    EXPECT_NE(log.find(c.error), std::string::npos) << log;
    EXPECT_NE(log.find("watch: refused Resources/Prefab/Box.json ("), std::string::npos) << log;
    EXPECT_NE(log.find("); the game keeps the last good version"), std::string::npos) << log;
    EXPECT_EQ(shelf_->box->label, "one");
    EXPECT_TRUE(lid) << "nothing of the cached version was touched";
    EXPECT_EQ(shelf_->box->target.Get(), lid.Get());
  }
  // Follows five refusals in a row, so a refused version must not stop the file from being
  // watched.
  Write("Resources/Prefab/Box.json", Box("mended"));
  watcher_->Poll();
  EXPECT_EQ(shelf_->box->label, "mended") << "a later good change still applies";
}

TEST_F(ContentWatcherTest, AChangedDataAssetIsReadAgainIntoTheLoadedOne) {
  const int enables = shelf_->enables;
  // Leaves out "box" on purpose, to see that the old reference is cleared rather than kept.
  Write("Values/Shelf.json", R"({ "type": "test::Shelf", "fields": { "count": 5 } })");
  watcher_->Poll();
  EXPECT_EQ(world_->LoadAsset<Shelf>("Values/Shelf.json"), shelf_);
  EXPECT_EQ(shelf_->count, 5);
  EXPECT_FALSE(shelf_->box) << "a field the file no longer gives is back to its default";
  EXPECT_EQ(shelf_->enables, enables + 1) << "it resets as when first loaded";

  // The first text names a component type where a Shelf is loaded, and the second gives a string
  // for a number.
  for (const char* bad : {R"({ "type": "test::Part" })", R"({ "type": "test::Shelf", "fields": { "count": "x" } })"}) {
    SCOPED_TRACE(bad);
    Write("Values/Shelf.json", bad);
    const size_t from = world_->log().lines().size();
    watcher_->Poll();
    EXPECT_NE(LogSince(from).find("watch: refused Values/Shelf.json"), std::string::npos) << LogSince(from);
    // Still 5, the last version accepted, and not the 1 the file started with.
    EXPECT_EQ(shelf_->count, 5);
  }
}

TEST_F(ContentWatcherTest, AChangedStageTemplateIsCheckedThroughEveryUseAndRebuildsTheLoadedOnes) {
  GameObject* level = Template("Levels/L.json");
  // Walks down from the level on every call, because a rebuild replaces the objects below the root
  // and a pointer kept from before would be stale.
  auto question = [&] { return level->transform()->children().at(0)->gameObject()->GetComponent<Part>()->label; };
  ASSERT_EQ(question(), "Which one?");

  // The stage now says more around the question; the level gets it without being touched.
  Write("Stages/Stage.json", R"({ "params": { "question": null },
    "objects": [ { "id": "stage", "components": [ { "type": "test::Part",
        "fields": { "label": { "param": "question" } } }, { "type": "test::Extra" } ] } ] })");
  size_t from = world_->log().lines().size();
  watcher_->Poll();
  // The count is 1 although both levels include the stage, because M.json is not loaded and has
  // nothing to rebuild.
  EXPECT_EQ(LogSince(from), "watch: reloaded Stages/Stage.json and the 1 loaded file that include it\n");
  EXPECT_NE(level->transform()->children().at(0)->gameObject()->GetComponent<Extra>(), nullptr);
  EXPECT_EQ(question(), "Which one?");

  // A new required parameter breaks both uses, the one nothing has loaded too.
  Write("Stages/Stage.json", R"({ "params": { "question": null, "hint": null },
    "objects": [ { "id": "stage", "components": [ { "type": "test::Part",
        "fields": { "label": { "param": "hint" } } } ] } ] })");
  from = world_->log().lines().size();
  watcher_->Poll();
  const std::string log = LogSince(from);
  // One mistake in the stage gives an error for each use, so L.json and M.json make the 2 errors
  // in the last line.
  for (const char* line : {"Levels/L.json: /objects/1: missing parameter \"hint\" of \"Stages/Stage.json\"",
                           "Levels/M.json: /objects/1: missing parameter \"hint\" of \"Stages/Stage.json\"",
                           "watch: refused Stages/Stage.json (2 errors); the game keeps the last good version"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The version kept is the previous good one, the stage with Extra, and not the stage the test
  // began with.
  EXPECT_NE(level->transform()->children().at(0)->gameObject()->GetComponent<Extra>(), nullptr);

  // The level itself changes: read again on its own.
  Write("Levels/L.json", Level("Which is heaviest?"));
  // The level's own text is sound, but it is checked against the stage on disk, which still asks
  // for "hint".
  from = world_->log().lines().size();
  watcher_->Poll();
  EXPECT_NE(LogSince(from).find("watch: refused Levels/L.json"), std::string::npos)
      << "the stage it includes is still broken on disk:\n"
      << LogSince(from);
  // Back to the stage with one parameter, which both levels supply. L.json is not written again,
  // so its new question can only come from the change refused a moment ago.
  Write("Stages/Stage.json", kStage);
  watcher_->Poll();
  EXPECT_EQ(question(), "Which is heaviest?") << "mending the stage takes in the level's waiting change as well";
}

TEST_F(ContentWatcherTest, AFileReplacedByALinkOutsideTheRootIsNamedByTheLinkAndRefused) {
  // A sibling of the root directory, not a file in it, so TearDown does not reach it and the test
  // removes it itself.
  const fs::path outside = root_.string() + "-outside.json";
  std::ofstream(outside) << R"({ "type": "test::Shelf", "fields": { "count": 9 } })";
  // The name has to be free first, since create_symlink fails on an existing path.
  fs::remove(root_ / "Values/Shelf.json");
  fs::create_symlink(outside, root_ / "Values/Shelf.json");
  const size_t from = world_->log().lines().size();
  watcher_->Poll();
  const std::string log = LogSince(from);
  EXPECT_NE(log.find("Values/Shelf.json: /: path \"Values/Shelf.json\" refused: a symbolic link leads outside"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("watch: refused Values/Shelf.json"), std::string::npos) << log;
  EXPECT_EQ(log.find(outside.filename().string()), std::string::npos) << "the target is not the file's name:\n" << log;
  // The value from the original file; a 9 would mean the link had been followed.
  EXPECT_EQ(shelf_->count, 1);
  fs::remove(outside);
}

TEST_F(ContentWatcherTest, FilesNothingHasLoadedAreCheckedAndRemovedOnesAreOnlyNoted) {
  struct Case {
    std::string file, text, line;
  };
  // Three outcomes for files that nothing has loaded: a good one is checked and waits for its next
  // load, a bad one is refused at once, and one that is not JSON is only noted.
  const std::vector<Case> cases = {
      {"Levels/M.json", Level("Count them"), "watch: checked Levels/M.json; it is used from the next time it loads"},
      {"Values/New.json", R"({ "type": "test::Nope" })", "watch: refused Values/New.json (1 error)"},
      {"Art/cat.png", "not a picture", "watch: Art/cat.png changed; it is read when first used"},
  };
  // Made after the watcher, so a change in a folder it has not seen before must be found too.
  fs::create_directories(root_ / "Art");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file, c.text);
    const size_t from = world_->log().lines().size();
    watcher_->Poll();
    EXPECT_NE(LogSince(from).find(c.line), std::string::npos) << LogSince(from);
  }
  // Taken before the leftovers are written, so the exact comparison at the end also shows that
  // they logged nothing.
  const size_t from = world_->log().lines().size();
  std::ofstream(root_ / "Levels/.M.json.swp") << "x";
  std::ofstream(root_ / "Levels/M.json~") << "x";
  EXPECT_EQ(watcher_->Poll(), 0u) << "an editor's leftovers are no content";
  fs::remove(root_ / "Levels/M.json");
  // A removal counts as one change, though there is nothing to read.
  EXPECT_EQ(watcher_->Poll(), 1u);
  EXPECT_EQ(LogSince(from), "watch: Levels/M.json was removed; the game keeps what it loaded from it\n");
}

TEST_F(ContentWatcherTest, ASceneThatCouldNotLoadLoadsOnceWhatBrokeItIsMended) {
  fs::create_directories(root_ / "Scenes");
  const char* broken = R"({ "objects": [ { "id": "x", "components": [ { "type": "test::Nope" } ] } ] })";
  Write("Resources/Prefab/A.json", broken);
  Write("Resources/Prefab/B.json", broken);
  // The holder object is sound in itself. Its absence after a failed load shows that the whole
  // scene was held back, not just the broken parts.
  Write("Scenes/S.json", R"({ "objects": [ { "id": "holder", "components": [ { "type": "test::Part",
      "fields": { "label": "here" } } ] },
    { "id": "a", "components": [ { "type": "test::Part", "fields": { "target": { "template": "Prefab/A" } } } ] },
    { "id": "b", "components": [ { "type": "test::Part", "fields": { "target": { "template": "Prefab/B" } } } ] } ] })");
  EXPECT_FALSE(world_->LoadSceneNow("Scenes/S.json"));
  // The loader remembers which scene failed, and the path is cleared once that scene has loaded.
  EXPECT_EQ(loader().failedScene(), "Scenes/S.json");

  // Half mended: it still cannot load, and is not tried.
  Write("Resources/Prefab/A.json", Box("a"));
  watcher_->Poll();
  // Gives a scene load the poll might have asked for the chance to run, so a null result below
  // means that none happened.
  world_->Step();
  EXPECT_EQ(world_->FindByPath("holder"), nullptr);

  const size_t from = world_->log().lines().size();
  Write("Resources/Prefab/B.json", Box("b"));
  // With B.json good as well, nothing the scene needs is broken any more. The poll notices this,
  // and after the step the scene is active without the test having asked for it again.
  watcher_->Poll();
  world_->Step();
  EXPECT_NE(LogSince(from).find("watch: Scenes/S.json loads now, which could not before"), std::string::npos)
      << LogSince(from);
  ASSERT_NE(world_->activeScene(), nullptr);
  EXPECT_EQ(world_->activeScene()->path(), "Scenes/S.json");
  EXPECT_NE(world_->FindByPath("holder"), nullptr);
  EXPECT_EQ(loader().failedScene(), "");
}

}  // namespace
