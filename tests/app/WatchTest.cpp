/*
 * Runs the game headless over a private copy of its content, edits files while it runs, and checks
 * what the game rebuilds, keeps or refuses. A fixture test brings the game to a state with Play,
 * changes a file with Edit or Write, and then runs the script line "watch", after which the log
 * and the live objects are inspected. Log positions are taken before that line, so that LogSince
 * returns only what the reload wrote. An engine::Ref to the old object shows whether it was
 * replaced. The last test starts a game without --watch and expects the same script line to fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PlayerScript.h"
#include "engine/ui/Text.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Manager/GameManager.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// The shipped game, headless with --watch, over a copy of the shipped content that the
// tests change as a designer would.
class WatchTest : public ::testing::Test {
 protected:
  // The process id and the test name make the folder unique, so tests running side by side do not
  // edit each other's content. What an earlier run left there is removed before the copy is made.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rs_watch_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(RS_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    std::string error;
    host = StartHeadlessGame({"--headless", "--content", (dir / "content").string(), "--data", (dir / "data").string(),
                              "--fresh-data", "--scene", "Scenes/Home.json", "--watch"},
                             error);
    ASSERT_TRUE(host) << error;
    Play("wait 0.5");
  }
  // The game is released before its folder is deleted, so it no longer runs over files that are
  // going away. The error_code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    host.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  engine::World& world() { return host->world(); }

  // Runs player-script lines; every expectation in them must hold.
  void Play(const std::string& lines) {
    // An ASSERT in here returns from Play alone, so the calling test is marked as failed but
    // carries on with its next line.
    app::PlayerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("test.play", lines + "\n", error)) << error;
    std::ostringstream err;
    ASSERT_EQ(script.Run(*host, err), 0) << err.str();
  }
  // A file that cannot be opened reads as an empty string, which Replaced then reports as text it
  // could not find.
  std::string Read(const std::string& rel) {
    std::ifstream in(dir / "content" / rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Writes a content file and moves its time on, so a change shows however coarse the
  // file system's clock.
  void Write(const std::string& rel, const std::string& text) {
    const fs::path file = dir / "content" / rel;
    // The file must exist already, since reading the time of a missing one throws. Counting from
    // the old time makes repeated writes keep moving forward: t, then t + 2 s, then t + 4 s.
    const auto before = fs::last_write_time(file);
    // The temporary stream closes at the end of this statement. The text is therefore on file
    // before the time is set, and no late flush can overwrite that time.
    std::ofstream(file, std::ios::trunc) << text;
    fs::last_write_time(file, before + std::chrono::seconds(2));
  }
  // `text` with its first `from` replaced by `to`.
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // This is an EXPECT because ASSERT cannot be used in a function that returns a value. Without
    // a match the text comes back unchanged and the test is marked as failed.
    EXPECT_NE(at, std::string::npos) << "no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  }
  void Edit(const std::string& rel, const std::string& from, const std::string& to) {
    Write(rel, Replaced(Read(rel), from, to));
  }
  // `from` is a line count taken earlier, so the result is right only as long as lines are added
  // at the end of the log.
  std::string LogSince(size_t from) {
    std::ostringstream out;
    const auto& lines = world().log().lines();
    for (size_t i = from; i < lines.size(); ++i) out << lines[i].text << "\n";
    return out.str();
  }
  // The texts on screen now, optionally only those under `under`.
  std::vector<std::string> Shown(const engine::GameObject* under = nullptr) {
    std::vector<std::string> out;
    for (engine::Text* t : world().FindObjectsOfType<engine::Text>())
      if (!under || t->transform()->IsChildOf(under->transform())) out.push_back(t->text());
    return out;
  }
  // Compares whole texts, so a fragment of a longer text does not count as shown.
  bool Shows(const std::string& text, const engine::GameObject* under = nullptr) {
    const auto shown = Shown(under);
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  // Null means either that there is no GameManager or that it has no level, so tests check the
  // result before they rely on it.
  LevelComponent* Level() {
    auto* manager = world().FindObjectOfType<GameManager>();
    return manager ? manager->CurrentLevel() : nullptr;
  }
  int StoredLevel() { return world().LoadAsset<IntSaveAndLoadSO>("Values/CurLevelIndex.json")->Variable(); }

  // Holds the edited content and the game's saved data, in the subfolders content and data.
  fs::path dir;
  std::unique_ptr<app::ScriptHost> host;
};

// Takes one level through a good change at its first stage, three bad ones at its second, and
// another good one there. It ends by finishing the level, to show that the rebuilt one is still
// wired to the saved progress.
TEST_F(WatchTest, TheRunningLevelIsRebuiltFromGoodChangesAndKeepsPlayingThroughBadOnes) {
  const std::string level = "Levels/Level01.json";
  Play("tap Canvas/Home/PlayButton\nwait 2");
  // A Ref and not a plain pointer, because it turns false once its object is gone. That is how the
  // test tells a rebuilt level from one changed in place.
  engine::Ref<LevelComponent> first(Level());
  ASSERT_TRUE(first);
  ASSERT_TRUE(Shows("Which one is different?"));
  const int stored = StoredLevel();

  Edit(level, "Which one is different?", "Which fruit is the odd one?");
  size_t from = world().log().lines().size();
  Play("watch\nwait 1");
  EXPECT_NE(LogSince(from).find("watch: reloaded Levels/Level01.json\n"), std::string::npos) << LogSince(from);
  EXPECT_FALSE(first) << "the level on screen was replaced";
  ASSERT_NE(Level(), nullptr);
  EXPECT_TRUE(Shows("Which fruit is the odd one?"));
  EXPECT_FALSE(Shows("Which one is different?"));
  EXPECT_EQ(StoredLevel(), stored) << "progress is untouched";

  // Moves on to stage index 1, so that a later rebuild has a stage to return to that differs from
  // the starting one.
  Play("wait 2\nanswer right\nwait 2");
  ASSERT_EQ(Level()->CurrentStageIndex(), 1);
  ASSERT_TRUE(Shows("How many stars are there?"));
  engine::Ref<LevelComponent> second(Level());

  struct Bad {
    const char* name;
    std::string from, to, error;
  };
  // The first edit drops a comma, so the file no longer parses. The other two still parse but
  // point to something absent: an asset file, whose own name then leads the error, and an object
  // id.
  const std::vector<Bad> bads = {
      {"malformed JSON", "\"How many stars are there?\",", "\"How many stars are there?\"",
       "Levels/Level01.json: /: malformed JSON at"},
      {"a file that is not there", "{\"asset\": \"Events/AnswerClicked.json\"}", "{\"asset\": \"Events/Nope.json\"}",
       "Events/Nope.json: /: file not found"},
      {"an object that is not there", "[\"stage2/result\",", "[\"stage9/result\",",
       ": no object with id \"stage9/result\" in this file"},
  };
  // Read after the first edit, so it holds the new fruit question. Each bad version is made from
  // this text, which keeps one fault from carrying over into the next case.
  const std::string good = Read(level);
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.name);
    Write(level, Replaced(good, bad.from, bad.to));
    from = world().log().lines().size();
    Play("watch\nwait 0.5");
    const std::string log = LogSince(from);
    EXPECT_NE(log.find(bad.error), std::string::npos) << log;
    EXPECT_NE(log.find("watch: refused Levels/Level01.json ("), std::string::npos) << log;
    EXPECT_EQ(Level(), second.Get()) << "the running level is the last good one";
    EXPECT_EQ(Level()->CurrentStageIndex(), 1);
    EXPECT_TRUE(Shows("How many stars are there?"));
  }

  // The file still holds the last bad version, so the good text goes back first. Both writes come
  // before the one watch line, and the reload sees only their final result.
  Write(level, good);
  Edit(level, "How many stars are there?", "Count the stars.");
  Play("watch\nwait 1");
  EXPECT_FALSE(second);
  ASSERT_NE(Level(), nullptr);
  EXPECT_EQ(Level()->CurrentStageIndex(), 1) << "it starts again at the stage it was on";
  EXPECT_TRUE(Shows("Count the stars."));
  // One right answer at index 1 completes the level, and the stored index then goes up by exactly
  // one in spite of the rebuilds.
  Play("wait 2\nanswer right\nwait-until popup level_completed");
  EXPECT_EQ(StoredLevel(), stored + 1) << "and it still plays to its end";
}

// The edited file is not the level but a template it includes, so the reload has to find its way
// from the template to the level built from it.
TEST_F(WatchTest, AChangedStageTemplateRebuildsTheRunningLevelThatIncludesIt) {
  Play("tap Canvas/Home/PlayButton\nwait 2");
  // Returns -1 when the question is not on screen, so a missing text fails the comparison with 60
  // or 72.
  auto questionSize = [&] {
    for (engine::Text* t : world().FindObjectsOfType<engine::Text>())
      if (t->text() == "Which one is different?") return t->fontSize();
    return -1;
  };
  ASSERT_EQ(questionSize(), 60);
  Edit("Stages/Riddle.json", "\"fontSize\": 60", "\"fontSize\": 72");
  const size_t from = world().log().lines().size();
  Play("watch\nwait 1");
  // Only the level played has been built; the other levels that include it are checked.
  EXPECT_NE(LogSince(from).find("watch: reloaded Stages/Riddle.json and the 1 loaded file that include it"),
            std::string::npos)
      << LogSince(from);
  EXPECT_EQ(questionSize(), 72);
}

TEST_F(WatchTest, AnOpenPopupAndTheSceneOnScreenAreRebuiltFromTheirChangedFiles) {
  // This reference is last used before the scene is loaded again below, so nothing here depends on
  // the container outliving its scene.
  auto& popups = *ZK_Popup::ZKPopupContainer::InstanceOrNull();
  // Quit once shown and put away, so its instance is kept but hidden.
  popups.Show("quit");
  Play("wait 0.5");
  popups.HideLastPopup();
  Play("wait 0.5\nexpect popup none");
  popups.Show("settings");
  popups.Show("more_games");
  Play("wait 0.5\nexpect popup more_games");
  ASSERT_EQ(popups.popupsActive().size(), 2u);
  // Index 0 is the bottom of the stack: settings was shown first, more_games went on top of it.
  engine::Ref<ZK_Popup::ZKPopup> settings(popups.popupsActive()[0].Get());
  engine::Ref<ZK_Popup::ZKPopup> above(popups.popupsActive()[1].Get());
  ASSERT_TRUE(Shows("Settings", settings->gameObject()));

  // Changes an open popup and a hidden one before a single watch, which covers both ways a popup
  // gets its new text.
  Edit("Resources/Prefab/Popups/Settings.json", "\"text\": \"Settings\"", "\"text\": \"Options\"");
  Edit("Resources/Prefab/Popups/Quit.json", "\"text\": \"Quit the game?\"", "\"text\": \"Leave already?\"");
  Play("watch\nwait 0.5");
  EXPECT_FALSE(settings) << "the open popup was built again";
  ASSERT_EQ(popups.popupsActive().size(), 2u) << "in its place on the stack";
  // Fetched again from the stack, because the popup that `settings` referred to is gone.
  ZK_Popup::ZKPopup* rebuilt = popups.popupsActive()[0].Get();
  EXPECT_EQ(rebuilt->PopupId(), "settings");
  EXPECT_TRUE(Shows("Options", rebuilt->gameObject()));
  EXPECT_EQ(popups.popupsActive()[1].Get(), above.Get()) << "the one above it is untouched";
  EXPECT_LT(rebuilt->transform()->GetSiblingIndex(), above->transform()->GetSiblingIndex()) << "and drawn below it";
  popups.HideAllPopups();
  popups.Show("quit");
  Play("wait 0.5\nexpect popup quit");
  EXPECT_TRUE(Shows("Leave already?", popups.LastPopup()->gameObject())) << "a hidden one is built anew when shown";
  popups.HideAllPopups();
  Play("wait 0.5\nexpect popup none");

  // Only the label changes. The object keeps its path, so the tap on Canvas/Home/PlayButton below
  // still finds it.
  Edit("Scenes/Home.json", "\"text\": \"PLAY\"", "\"text\": \"START\"");
  const size_t from = world().log().lines().size();
  Play("watch\nwait 0.5");
  EXPECT_NE(LogSince(from).find("watch: reloaded Scenes/Home.json (the scene starts again)"), std::string::npos)
      << LogSince(from);
  EXPECT_TRUE(Shows("START"));
  Play("tap Canvas/Home/PlayButton\nwait 2");
  EXPECT_NE(Level(), nullptr) << "the scene loaded again plays as before";
}

// Edits nothing, so it reads the content folder in place and needs only a data folder of its own.
TEST(WatchCommandTest, AScriptThatWatchesNeedsTheGameToWatch) {
  const fs::path data = fs::temp_directory_path() / ("rs_watch_off_" + std::to_string(::getpid()));
  std::string error;
  auto game = StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data",
                                 "--scene", "Scenes/Home.json"},
                                error);
  ASSERT_TRUE(game) << error;
  app::ScriptHost& host = *game;
  app::PlayerScript script;
  ASSERT_TRUE(script.Parse("w.play", "watch\n", error)) << error;
  std::ostringstream err;
  // The command counts as a failed script, not as a line to skip; Play above takes 0 as success.
  EXPECT_EQ(script.Run(host, err), 1);
  EXPECT_NE(err.str().find("watch: the game runs without --watch"), std::string::npos) << err.str();
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
