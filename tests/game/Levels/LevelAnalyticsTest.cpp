/*
 * Follows an answer tap from an event channel through the level to an analytics recorder, and
 * checks that an event name is sent at most once per settings store. GameRun wires up the level,
 * its channel, the stage index and a button, and Tap sets both numbers before it raises the
 * channel. The integer stored under the event's name is the sent flag, so runs that open the same
 * store also share what was already sent. The later tests call TrackData or its sender component
 * directly, some of them with a service that throws.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/services/Analytics.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/FirebaseLogEvent.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/Game/TrackData.h"
#include "game/GameTypes.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "tests/support/HeadlessWorld.h"

using engine::GameObject;
using engine::RecordingAnalytics;
using engine::World;
using ZK_GameEvent::GameEventSO;

namespace {

// One run of the game: a level listening for taps, and a button to tap with.
struct GameRun {
  // The store goes in before anything can send, because the sent flags live there. With a null
  // store nothing is installed and the world keeps the one it has.
  explicit GameRun(std::unique_ptr<engine::SettingsStore> store = nullptr) {
    app::RegisterAllTypes();
    if (store) world.Install<engine::SettingsStore>(std::move(store));
    auto rec = std::make_unique<RecordingAnalytics>(nullptr);
    // The recorder is moved into the world on the next line, so its address is taken first. The
    // pointer is borrowed and must not be used after the world is gone.
    analytics = rec.get();
    world.Install<engine::Analytics>(std::move(rec));
    answerClicked = static_cast<GameEventSO*>(world.AdoptAsset(std::make_unique<GameEventSO>(), "Events/A.json"));
    curStage = static_cast<IntVariableSO*>(world.AdoptAsset(std::make_unique<IntVariableSO>(), "Values/S.json"));
    GameObject* root = world.CreateGameObject("Level");
    // The level is added to an inactive object so that its channel and stage index are set before
    // it is enabled. Activating the root then lets it subscribe to a channel that is already
    // there.
    root->SetActive(false);
    level = root->AddComponent<LevelComponent>();
    level->_onButtonAnswerClickedEvent = answerClicked;
    level->_curStageIndex = curStage;
    root->SetActive(true);
    button = world.CreateGameObject("Button")->AddComponent<ButtonAnswer>();
  }
  void Tap(int levelNumber, int stageIndex) {
    level->_levelIndex = levelNumber;
    curStage->intValue = stageIndex;
    answerClicked->Raise(engine::Payload(button));
  }
  // Counts the log lines that begin with the send prefix; rfind with position 0 matches at the
  // start of the text only.
  int SentLines() {
    int n = 0;
    for (auto& l : world.log().lines())
      if (l.text.rfind("FBE Send Event : ", 0) == 0) ++n;
    return n;
  }

  HeadlessWorld world;
  RecordingAnalytics* analytics = nullptr;
  GameEventSO* answerClicked = nullptr;
  IntVariableSO* curStage = nullptr;
  LevelComponent* level = nullptr;
  ButtonAnswer* button = nullptr;
};

TEST(LevelAnalytics, AnswerTapSendsTheLevelAndStageEventName) {
  struct Case {
    int levelNumber;
    int stageIndex;
    const char* name;
  };
  // The level number is padded to two digits and the zero-based stage index is raised by one, so 7
  // and 0 give level_07_1. Longer numbers are kept whole: 100 and 11 give level_100_12.
  const Case cases[] = {
      {7, 0, "level_07_1"},  {10, 9, "level_10_10"}, {3, 0, "level_03_1"},
      {12, 4, "level_12_5"}, {0, 0, "level_00_1"},   {100, 11, "level_100_12"},
  };
  // All rows share one run and one store, so each needs its own name. A repeated pair would find
  // its flag set and send nothing.
  GameRun run;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    run.Tap(c.levelNumber, c.stageIndex);
    EXPECT_EQ(run.analytics->Count(c.name), 1);
    EXPECT_TRUE(run.world.log().Contains(std::string("FBE Send Event : ") + c.name));
    EXPECT_EQ(run.world.Get<engine::SettingsStore>().GetInt(c.name), 1);
  }
  EXPECT_EQ(run.analytics->events().size(), std::size(cases));
}

TEST(LevelAnalytics, OnlyTheFirstTapOfAStageIsSentAndOnlyForAButton) {
  GameRun run;
  run.level->_levelIndex = 5;
  run.curStage->intValue = 1;
  // One payload is empty and the next carries a component of another type. Neither may use up the
  // flag of level_05_2, which the first tap below still has to send.
  run.answerClicked->Raise(engine::Payload());
  run.answerClicked->Raise(engine::Payload(run.level));
  EXPECT_TRUE(run.analytics->events().empty()) << "data that is not an answer button sends nothing";

  run.Tap(5, 1);
  run.Tap(5, 1);
  EXPECT_EQ(run.analytics->Count("level_05_2"), 1);
  EXPECT_EQ(run.SentLines(), 1);
}

TEST(LevelAnalytics, EachEventIsSentOncePerInstallationAcrossRuns) {
  // The process id keeps test processes that run side by side out of each other's directory, and
  // clearing it first removes a store left by a run that was cut short.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("rs-levels-analytics-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const auto file = dir / "settings.db";
  {
    // The braces end this run, with its world and store, before the later run opens the same file.
    // Only what reached the file can carry over.
    GameRun first(engine::SqliteSettingsStore::Open(file, {}));
    first.Tap(3, 0);
    EXPECT_EQ(first.analytics->Count("level_03_1"), 1);
  }
  {
    GameRun later(engine::SqliteSettingsStore::Open(file, {}));
    later.Tap(3, 0);
    EXPECT_TRUE(later.analytics->events().empty()) << "already sent by the earlier run";
    EXPECT_EQ(later.SentLines(), 0);
    later.Tap(3, 1);
    EXPECT_EQ(later.analytics->Count("level_03_2"), 1);
  }
  std::filesystem::remove_all(dir);
}

// Counts the call before it throws, so a test can tell one failed try from none.
class ThrowingAnalytics : public engine::Analytics {
 public:
  void LogEvent(const std::string&, const std::vector<Param>&) override {
    ++attempts;
    throw std::runtime_error("sdk down");
  }
  int attempts = 0;
};

// Reads still work as in the in-memory base. Writing an integer fails, and that is the step that
// marks an event as sent.
class ThrowingStore : public engine::MemorySettingsStore {
 public:
  void SetInt(const std::string&, int) override { throw std::runtime_error("disk full"); }
};

TEST(TrackDataFailures, AFailedSendIsDroppedAndNotRetried) {
  HeadlessWorld world;
  auto sdk = std::make_unique<ThrowingAnalytics>();
  ThrowingAnalytics* raw = sdk.get();
  world.Install<engine::Analytics>(std::move(sdk));
  TrackData track;
  EXPECT_NO_THROW(track.SendTrack(world, "level_01_1"));
  // The first call set the flag before its send threw, so this one stops at the flag and the count
  // stays at 1.
  EXPECT_NO_THROW(track.SendTrack(world, "level_01_1"));
  EXPECT_EQ(raw->attempts, 1) << "the flag is stored before the send";
  EXPECT_EQ(world.Get<engine::SettingsStore>().GetInt("level_01_1"), 1);
}

TEST(TrackDataFailures, AFailedFlagWriteSkipsTheSend) {
  HeadlessWorld world;
  world.Install<engine::SettingsStore>(std::make_unique<ThrowingStore>());
  auto rec = std::make_unique<RecordingAnalytics>(nullptr);
  RecordingAnalytics* analytics = rec.get();
  world.Install<engine::Analytics>(std::move(rec));
  EXPECT_NO_THROW(TrackData().SendTrack(world, "app_local"));
  // The log line appears even when the flag cannot be written, so on its own it does not prove
  // that an event reached the recorder.
  EXPECT_TRUE(world.log().Contains("FBE Send Event : app_local"));
  EXPECT_TRUE(analytics->events().empty());
}

TEST(TrackDataFailures, TheWorldlessFormUsesTheRunningWorld) {
  HeadlessWorld world;
  auto rec = std::make_unique<RecordingAnalytics>(nullptr);
  RecordingAnalytics* analytics = rec.get();
  world.Install<engine::Analytics>(std::move(rec));
  // Only a name is passed, so the recorder can receive the event only if the call finds the world
  // created above.
  TrackData().SendTrack("app_local");
  TrackData().SendTrack("app_local");  // another instance, same store
  EXPECT_EQ(analytics->Count("app_local"), 1);
}

TEST(FirebaseLogEventTest, SendsItsAuthoredNameOnceEvenWithoutASender) {
  app::RegisterAllTypes();
  HeadlessWorld world;
  auto rec = std::make_unique<RecordingAnalytics>(nullptr);
  RecordingAnalytics* analytics = rec.get();
  world.Install<engine::Analytics>(std::move(rec));
  auto* sender = world.CreateGameObject("Tracker")->AddComponent<FirebaseLogEvent>();
  sender->_nameEvent = "tutorial_done";
  // Without its TrackData the component must still send, and the second call must still stop at
  // the stored flag.
  sender->_trackData.reset();
  sender->OnLogEvent();
  sender->OnLogEvent();
  EXPECT_EQ(analytics->Count("tutorial_done"), 1);
  EXPECT_EQ(world.Get<engine::SettingsStore>().GetInt("tutorial_done"), 1);
}

}  // namespace
