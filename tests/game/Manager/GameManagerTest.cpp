#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/TweenEngine.h"
#include "game/Audio/AudioManager.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/GameTypes.h"
#include "game/Manager/GameManager.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

namespace {

// Build gives these keys to the save assets and Stored reads with them, so tests see the entries
// the manager's saves end up in.
constexpr const char* kCurKey = "cur_level_index";
constexpr const char* kLastKey = "last_level_index";

// Tests override single fields with designated initializers, which must follow the declaration
// order: {.tracks, .audioManager} stops compiling if those two are swapped here.
struct GameSetup {
  int levels = 10;
  int stagesPerLevel = 1;
  int tracks = 3;
  bool audioManager = true;
  int curDefault = 0;
  int lastDefault = 0;
  // At 1/60 s a 0.02 s delay ends on the second frame: 0.0167 is too early, 0.0333 is past it.
  double frameStep = 1.0 / 60.0;
};

// A game scene built in code: the manager with its data assets, level templates (one
// per index, `_levelIndex` = position), the popup stack with the three popups the
// manager opens, an audio manager and a feature template. Templates hang under an
// inactive holder, as authored templates stay out of the running scene.
class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }

  void Build(const GameSetup& s = {}) {
    // The previous world goes first: its sources still point at the old clips.
    world.reset();
    clips.clear();
    music = nullptr;
    engine::World::Options options;
    options.clock = std::make_unique<engine::VirtualClock>(s.frameStep);
    world = std::make_unique<engine::World>(std::move(options));
    engine::InstallEngine(*world);
    cur = Adopt<IntSaveAndLoadSO>("Values/CurLevelIndex.json");
    cur->keyPrefab = kCurKey;
    cur->valueDefault = s.curDefault;
    cur->Load();
    last = Adopt<IntSaveAndLoadSO>("Values/LastLevelIndex.json");
    last->keyPrefab = kLastKey;
    last->valueDefault = s.lastDefault;
    last->Load();
    complete = Adopt<BoolVariableSO>("Values/IsCompleteAllLevels.json");
    rewardFilter = Adopt<BoolVariableSO>("Values/IsRewardAdsAvailable.json");
    stageIndex = Adopt<IntVariableSO>("Values/CurStageIndex.json");
    playNext = Adopt<ZK_GameEvent::GameEventSO>("Events/PlayNextLevel.json");
    replay = Adopt<ZK_GameEvent::GameEventSO>("Events/ReplayLevel.json");
    container = Adopt<LevelsContainerSO>("Levels/Levels.json");

    templates = world->CreateGameObject("Templates");
    templates->SetActive(false);
    for (int i = 0; i < s.levels; ++i) container->_levels.emplace_back(MakeLevelTemplate(i, s.stagesPerLevel));
    feature = world->CreateGameObject("Features", templates->transform());

    engine::GameObject* popupsObject = world->CreateGameObject("Popups");
    popups = popupsObject->AddComponent<ZK_Popup::ZKPopupContainer>();
    for (const char* id : {"wrong", "level_completed", "levels_done"}) {
      auto* popup = world->CreateGameObject(id, templates->transform())->AddComponent<ZK_Popup::ZKPopup>();
      popup->popupId = id;
      popups->popupsPrefab.emplace_back(popup);
    }

    if (s.audioManager) {
      engine::GameObject* audioObject = world->CreateGameObject("AudioManager");
      music = audioObject->AddComponent<engine::AudioSource>();
      audioObject->AddComponent<ZK_Audio::AudioManager>()->bgm = music;
    }
    for (int i = 0; i < s.tracks; ++i)
      clips.push_back(engine::AudioClip::Make("bgm" + std::to_string(i), 44100 * 60, 2, 44100));

    manager = NewManager();
  }

  // Separate from Build so a test can put a second manager into the same world with the same
  // assets. It neither removes the old manager nor updates the manager member; the caller does
  // both.
  GameManager* NewManager() {
    engine::GameObject* go = world->CreateGameObject("GameManager");
    go->SetActive(false);  // wired before it subscribes
    auto* m = go->AddComponent<GameManager>();
    m->_levelsContainerSO = container;
    m->_curLevelIndex = cur;
    m->_lastLevelIndex = last;
    m->_isCompleteAllLevels = complete;
    m->_isRewardAdsAvailableFilter = rewardFilter;
    m->_onPlayNextLevelEvent = playNext;
    m->_onReplayLevelEvent = replay;
    m->_moreGameAndLevelsSelectedPrefab = feature;
    // The manager receives plain pointers; the fixture's clips vector keeps ownership.
    for (auto& clip : clips) m->_bgmTracks.emplace_back(clip.get());
    go->SetActive(true);
    return m;
  }

  LevelComponent* MakeLevelTemplate(int index, int stages) {
    engine::GameObject* root = world->CreateGameObject("Level" + std::to_string(index), templates->transform());
    auto* level = root->AddComponent<LevelComponent>();
    level->_levelIndex = index;
    level->_curStageIndex = stageIndex;
    for (int i = 0; i < stages; ++i) {
      engine::GameObject* stage = world->CreateGameObject("Stage" + std::to_string(i), root->transform());
      // Stages start switched off, so an active stage shows that Play started it.
      stage->SetActive(false);
      level->_arrStages.emplace_back(stage->AddComponent<StageComponent>());
    }
    return level;
  }

  template <class T>
  T* Adopt(const std::string& path) {
    return static_cast<T*>(world->AdoptAsset(std::make_unique<T>(), path));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }

  // The levels in the running scene (templates are outside it).
  std::vector<LevelComponent*> Levels() const { return world->FindObjectsOfType<LevelComponent>(); }
  // Null means none or several, so tests that need one level get a failure in both cases.
  LevelComponent* OnlyLevel() const {
    auto levels = Levels();
    return levels.size() == 1 ? levels.front() : nullptr;
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (const auto& p : popups->popupsActive()) ids.push_back(p->PopupId());
    return ids;
  }
  // Instances are recognised by being scene roots with the clone name.
  int FeatureInstances() const {
    int n = 0;
    for (engine::GameObject* root : world->AllRoots())
      if (root->name() == "Features(Clone)") ++n;
    return n;
  }
  // The fallback -99 is a value the tests don't save, so it shows that the key was not written.
  int Stored(const char* key) const { return world->Get<engine::SettingsStore>().GetInt(key, -99); }

  // Plays the stored level and waits until it is on screen.
  LevelComponent* PlayStored() {
    // Three frames are 0.05 s at the default step and 0.03 s at a step of 0.01, both past the 0.02
    // s load delay.
    manager->OnPlay();
    Frames(3);
    return OnlyLevel();
  }
  // Wins a level whose stages are all passed by right answers.
  static void Win(LevelComponent* level) {
    // Ends this helper alone on null, not the calling test. A level without stages passes through
    // the loop untouched, as it has already ended inside Play.
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < level->TotalStage(); ++i) level->_Inspector_NextStage();
  }

  std::unique_ptr<engine::World> world;
  IntSaveAndLoadSO* cur = nullptr;
  IntSaveAndLoadSO* last = nullptr;
  BoolVariableSO* complete = nullptr;
  BoolVariableSO* rewardFilter = nullptr;
  IntVariableSO* stageIndex = nullptr;
  ZK_GameEvent::GameEventSO* playNext = nullptr;
  ZK_GameEvent::GameEventSO* replay = nullptr;
  LevelsContainerSO* container = nullptr;
  engine::GameObject* templates = nullptr;
  engine::GameObject* feature = nullptr;
  ZK_Popup::ZKPopupContainer* popups = nullptr;
  engine::AudioSource* music = nullptr;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, PlayReplacesTheLevelAfterTheLoadDelayAndStartsIt) {
  Build();
  cur->Save(3);
  Frames(1);
  manager->OnPlay();
  EXPECT_TRUE(Levels().empty());
  Frames(1);  // 0.0167 s: still waiting out the 0.02 s
  EXPECT_TRUE(Levels().empty());
  Frames(1);
  LevelComponent* first = OnlyLevel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LevelIndex(), 3);
  EXPECT_EQ(manager->CurrentLevel(), first);
  EXPECT_TRUE(first->gameObject()->ChildObject(0)->activeSelf()) << "Play started stage 0";

  cur->Save(4);
  manager->OnPlay();
  Frames(1);
  // Only 0.0167 s have passed since the second request, so the swap has not happened yet.
  EXPECT_EQ(OnlyLevel(), first) << "the old level stays on screen during the delay";
  Frames(1);
  ASSERT_NE(OnlyLevel(), nullptr);
  EXPECT_EQ(OnlyLevel()->LevelIndex(), 4);
  EXPECT_EQ(Levels().size(), 1u);
}

TEST_F(GameManagerTest, PlayKillsRunningTweensAndAnIndexPastTheEndPlaysTheLastLevel) {
  Build();
  float value = 0;
  // A five-second tween, so it is far from its end when the play request arrives.
  auto tween = world->Get<engine::TweenEngine>().To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 5.0f);
  Frames(2);
  // Ten levels exist, so index 25 has to fall back to position 9.
  cur->Save(25);
  ASSERT_NE(PlayStored(), nullptr);
  EXPECT_FALSE(world->Get<engine::TweenEngine>().IsActive(tween));
  const float stopped = value;
  // More frames would move the value on if the tween still ran; completing it would have set it to
  // 1.
  Frames(10);
  EXPECT_FLOAT_EQ(value, stopped) << "killed, not completed";
  EXPECT_LT(value, 1.0f);
  EXPECT_EQ(OnlyLevel()->LevelIndex(), 9);
}

// A level whose template cannot be built (its file was reported when asked for) leaves the
// game without a level, said so, and the next play of a good level goes on as ever.
TEST_F(GameManagerTest, ALevelThatCannotBeBuiltIsReportedAndTheNextPlayGoesOn) {
  Build();
  container->_levels[2] = nullptr;
  cur->Save(1);
  ASSERT_NE(PlayStored(), nullptr);
  cur->Save(2);
  EXPECT_EQ(PlayStored(), nullptr) << "the level before is put away";
  EXPECT_EQ(manager->CurrentLevel(), nullptr);
  EXPECT_TRUE(world->log().Contains("GameManager: no level template for index 2"));
  cur->Save(3);
  LevelComponent* next = PlayStored();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->LevelIndex(), 3);
}

TEST_F(GameManagerTest, WinSavesProgress) {
  struct Case {
    int levels, cur, last;
    int wantCur, wantLast;
    bool wantComplete;
  };
  const Case cases[] = {
      {10, 4, 5, 5, 5, false},  // lastLevelIndex saved again, unchanged
      {10, 2, 7, 3, 7, false},  // replaying an earlier level never lowers it
      {10, 6, 6, 7, 7, false},
      {10, 9, 9, 9, 10, true},  // the last level: stays on it, every level done
      {1, 0, 0, 0, 1, true},
      {10, INT_MAX, 10, 9, 10, true},  // a damaged store: taken as the last level, not overflowed
  };
  for (const Case& c : cases) {
    Build({.levels = c.levels});
    cur->Save(c.cur);
    last->Save(c.last);
    Frames(1);
    LevelComponent* level = PlayStored();
    ASSERT_NE(level, nullptr);
    Win(level);
    EXPECT_EQ(Stored(kCurKey), c.wantCur) << "level " << c.cur;
    EXPECT_EQ(Stored(kLastKey), c.wantLast) << "level " << c.cur;
    EXPECT_EQ(cur->Variable(), c.wantCur);
    EXPECT_EQ(complete->ValueCondition(), c.wantComplete) << "level " << c.cur;
    int told = 0;
    for (const auto& line : world->log().lines()) told += line.text.find("Stored level index") != std::string::npos;
    EXPECT_EQ(told, c.cur >= c.levels ? 1 : 0) << "reported once, though read at play and at the win";
  }
}

TEST_F(GameManagerTest, WinningTheLastLevelShowsCompletionThenLevelsDoneOncePerManager) {
  Build();
  cur->Save(9);
  last->Save(9);
  Frames(1);
  Win(PlayStored());
  // Frames are counted from the win, since PlayStored has used up its own three before it.
  Frames(29);  // 0.483 s
  EXPECT_TRUE(Shown().empty());
  Frames(1);  // 0.5 s
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"}));
  Frames(17);  // 0.783 s
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"}));
  Frames(1);  // 0.8 s
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed", "levels_done"}));

  // The same manager again: completion only.
  popups->HideAllPopups();
  // The index stayed on 9, so this wins the last level a second time.
  Win(PlayStored());
  // A full second, well past the 0.8 s at which a second levels_done would have appeared.
  Frames(60);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"}));

  // A new manager instance (a new scene) may show it once more.
  popups->HideAllPopups();
  // The old manager has to go before a new one subscribes, or both would answer requests on the
  // shared channels.
  world->Destroy(manager->gameObject());
  world->Destroy(OnlyLevel()->gameObject());  // the scene it was playing goes with it
  Frames(1);
  manager = NewManager();
  Frames(1);
  Win(PlayStored());
  Frames(60);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed", "levels_done"}));
}

// The wrong popup is due 0.75 s after the loss: 44 frames give 0.733 s, the 45th reaches it. Both
// stored values keep what the test saved.
TEST_F(GameManagerTest, LossShowsWrongAfterThreeQuarterSecondsAndSavesNothing) {
  Build();
  cur->Save(2);
  last->Save(2);
  Frames(1);
  PlayStored()->_Inspector_GameOver();
  Frames(44);  // 0.733 s
  EXPECT_TRUE(Shown().empty());
  Frames(1);  // 0.75 s
  EXPECT_EQ(Shown(), (std::vector<std::string>{"wrong"}));
  EXPECT_EQ(Stored(kCurKey), 2);
  EXPECT_EQ(Stored(kLastKey), 2);
}

// The channels carry an integer and then an object, and neither affects the choice: the level
// comes from the saved index.
TEST_F(GameManagerTest, BothChannelsReloadTheStoredLevelWhateverTheirData) {
  Build();
  Frames(1);
  ASSERT_NE(PlayStored(), nullptr);

  cur->Save(3);
  playNext->Raise(engine::Payload::Copy(7));
  Frames(3);
  ASSERT_NE(OnlyLevel(), nullptr);
  EXPECT_EQ(OnlyLevel()->LevelIndex(), 3);

  cur->Save(5);
  replay->Raise(engine::Payload(popups));
  Frames(3);
  ASSERT_NE(OnlyLevel(), nullptr);
  EXPECT_EQ(OnlyLevel()->LevelIndex(), 5);

  // A disabled manager hears neither.
  manager->SetEnabled(false);
  cur->Save(6);
  playNext->Raise();
  replay->Raise();
  Frames(3);
  // The saved index is 6 by now, so a level still numbered 5 shows that neither raise started a
  // load.
  EXPECT_EQ(OnlyLevel()->LevelIndex(), 5);
}

// Two requests before the first load has created its level: one level, one result
// handler (a second handler would save the win twice and skip a level).
TEST_F(GameManagerTest, OverlappingPlayRequestsLeaveOneLevelWithOneResultHandler) {
  struct Case {
    const char* name;
    // One frame is shorter than the 0.02 s load delay, so in both cases the second request arrives
    // before the first has created its level.
    int framesBetween;  // frames of 0.01 s between the two requests
  };
  for (const Case& c : {Case{"same frame", 0}, Case{"0.01 s later", 1}}) {
    Build({.frameStep = 0.01});
    int started = 0;
    // The notification belongs to a world, so the handler is added again after each Build.
    GameManager::OnPlayLevel(*world).Add(this, [&](LevelComponent*) { ++started; });
    cur->Save(2);
    last->Save(2);
    Frames(1);
    LevelComponent* before = PlayStored();
    ASSERT_NE(before, nullptr) << c.name;
    // Turns false once the level is destroyed, which the raw pointer could not tell.
    engine::Ref<LevelComponent> old(before);
    // PlayStored has already raised the notification once; from here the count covers the
    // overlapping requests alone.
    started = 0;

    manager->OnPlay();
    Frames(c.framesBetween);
    manager->OnPlay();
    // 0.06 s lets both delays run out, so a second load would have shown itself by now.
    Frames(6);
    EXPECT_FALSE(old) << c.name;
    ASSERT_EQ(Levels().size(), 1u) << c.name;
    LevelComponent* level = OnlyLevel();
    EXPECT_EQ(manager->CurrentLevel(), level) << c.name;
    EXPECT_EQ(started, 1) << c.name;

    // With two handlers this win would be saved twice, moving the index from 2 to 4 where 3 is
    // expected.
    Win(level);
    EXPECT_EQ(Stored(kCurKey), 3) << c.name;
    EXPECT_EQ(Stored(kLastKey), 3) << c.name;
    // 0.6 s, past the half-second popup delay; a doubled handler could add a second popup here.
    Frames(60);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"})) << c.name;
  }
}

TEST_F(GameManagerTest, LevelStartedNotificationComesAfterPlayWithTheNewLevel) {
  Build();
  LevelComponent* seen = nullptr;
  int stageAtRaise = -1;
  GameManager::OnPlayLevel(*world).Add(this, [&](LevelComponent* l) {
    seen = l;
    stageAtRaise = stageIndex->intValue;
  });
  // A leftover value, so reading 0 in the handler proves that Play ran before the notification.
  stageIndex->intValue = 5;
  Frames(1);
  LevelComponent* level = PlayStored();
  EXPECT_EQ(seen, level);
  EXPECT_EQ(stageAtRaise, 0) << "Play had reset the stage before the raise";
}

// Without stages, Play reports the win at once, before the manager has subscribed to the result.
// So no popup opens and no progress is written, although the level itself is on screen.
TEST_F(GameManagerTest, ALevelThatEndsInsidePlayIsNotHeard) {
  Build({.stagesPerLevel = 0});
  Frames(1);
  ASSERT_NE(PlayStored(), nullptr);
  Frames(60);
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Stored(kCurKey), -99) << "nothing saved";
}

TEST_F(GameManagerTest, MusicFollowsTheLevelIndexWithBankersRounding) {
  Build({.levels = 13});  // every index of the table is a level (one past the last is taken as the last)
  Frames(1);
  // (index + 1) * 0.5 rounded half to even, modulo 3 tracks.
  const int want[] = {0, 1, 2, 2, 2, 0, 1, 1, 1, 2, 0, 0, 0};
  for (int index = 0; index <= 12; ++index) {
    cur->Save(index);
    music->SetClip({});
    manager->OnPlay();
    Frames(3);  // 0.05 s
    EXPECT_FALSE(music->clip()) << "music starts 0.06 s after the request";
    Frames(1);
    ASSERT_TRUE(music->clip()) << "level " << index;
    EXPECT_EQ(music->clip().Get(), clips[static_cast<size_t>(want[index])].get()) << "level " << index;
    EXPECT_TRUE(music->isPlaying());
  }
}

TEST_F(GameManagerTest, WithoutTracksOrAudioManagerTheLevelStillPlays) {
  struct Case {
    const char* name;
    int tracks;
    bool audio;
  };
  for (const Case& c : {Case{"no tracks", 0, true}, Case{"no audio manager", 3, false}}) {
    Build({.tracks = c.tracks, .audioManager = c.audio});
    Frames(1);
    LevelComponent* level = PlayStored();
    // Together with PlayStored this is about 0.22 s, well past the 0.06 s music delay, so a clip
    // would have been set by now.
    Frames(10);
    ASSERT_NE(level, nullptr) << c.name;
    // Null in the case without an audio manager, where there is no source to look at.
    if (music) {
      EXPECT_FALSE(music->clip()) << c.name;
    }
    Win(level);
    Frames(31);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"})) << c.name;
  }
}

TEST_F(GameManagerTest, FeatureIsCreatedOncePerManagerWhenEveryLevelIsDone) {
  struct Case {
    int lastDefault;
    int stored;  // -1: nothing stored (first start)
    int wantFeatures;
  };
  // The limit is the ten levels: a last index of 10 creates the feature, whether it comes from the
  // default or the store, and 9 does not.
  const Case cases[] = {{0, -1, 0}, {10, -1, 1}, {0, 10, 1}, {0, 9, 0}};
  for (const Case& c : cases) {
    Build({.lastDefault = c.lastDefault});
    // Written after Build has already loaded the asset, so the case passes only if the stored
    // value is read again on the first frame.
    if (c.stored >= 0) world->Get<engine::SettingsStore>().SetInt(kLastKey, c.stored);
    Frames(1);  // the first frame checks
    EXPECT_EQ(FeatureInstances(), c.wantFeatures) << "default " << c.lastDefault << " stored " << c.stored;
    // Two further plays must not add another instance.
    PlayStored();
    PlayStored();
    EXPECT_EQ(FeatureInstances(), c.wantFeatures);
    EXPECT_EQ(complete->ValueCondition(), c.wantFeatures == 1);
  }

  // Reaching the end during play: the next request creates it.
  Build();
  cur->Save(9);
  last->Save(9);
  Frames(1);
  Win(PlayStored());
  // The win alone creates nothing.
  EXPECT_EQ(FeatureInstances(), 0);
  PlayStored();
  EXPECT_EQ(FeatureInstances(), 1);
}

// After the last level nothing follows: "next" runs the authored list (the shipped game
// opens level select there) and switches the feature on, instead of replaying the level.
TEST_F(GameManagerTest, NextAfterTheLastLevelRunsTheNoNextLevelList) {
  struct Case {
    const char* name;
    int won;           // level index won before "next"
    bool listBound;    // the authored list has something in it
    bool replayFirst;  // a replay between the win and "next"
    int wantRuns;      // times the list ran
    int wantLevel;     // level on screen after "next"
  };
  // Winning 8 moves the index to 9, so "next" has a level to load. Winning 9 leaves it there, and
  // the list runs if it has listeners and no replay came between.
  const Case cases[] = {
      {"the last level", 9, true, false, 1, 9},
      {"an earlier level plays the next", 8, true, false, 0, 9},
      {"an empty list replays the last level", 9, false, false, 0, 9},
      {"a play in between ends the last level's win", 9, true, true, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    cur->Save(c.won);
    last->Save(c.won);
    Frames(1);
    int runs = 0;
    if (c.listBound) manager->_onNoNextLevelEvent.AddListener([&runs] { ++runs; });
    // Bound after Build and before the win, which sets it.
    auto* noNext = Adopt<BoolVariableSO>("Values/IsNoNextLevel.json");
    manager->_isNoNextLevel = noNext;
    LevelComponent* won = PlayStored();
    Win(won);
    Frames(60);
    EXPECT_EQ(noNext->ValueCondition(), c.won == 9) << "the shared flag tells content nothing follows";
    if (c.replayFirst) {
      replay->Raise();
      Frames(3);
      // The replay replaced the winning level, so the later comparison needs the one now on
      // screen.
      won = OnlyLevel();
      EXPECT_FALSE(noNext->ValueCondition()) << "a play clears it";
    }
    playNext->Raise();
    Frames(3);
    EXPECT_EQ(runs, c.wantRuns);
    ASSERT_NE(OnlyLevel(), nullptr);
    EXPECT_EQ(OnlyLevel()->LevelIndex(), c.wantLevel);
    if (c.wantRuns) {
      // The same object as before "next", so the level was neither replaced nor reloaded.
      EXPECT_EQ(OnlyLevel(), won) << "no level is loaded in its place";
      EXPECT_EQ(FeatureInstances(), 1) << "level select needs the feature now";
    } else {
      EXPECT_NE(OnlyLevel(), won) << "a level was loaded";
    }
  }
}

TEST_F(GameManagerTest, FirstFrameCopiesTheRewardAdsFilter) {
  for (bool enabled : {true, false}) {
    Build();
    // Starts with the opposite value, so a match afterwards can only come from the copy.
    rewardFilter->SetVariableCustom(!enabled);
    manager->_enableRewardAdsFilter = enabled;
    Frames(1);
    EXPECT_EQ(rewardFilter->ValueCondition(), enabled);
  }
}

TEST_F(GameManagerTest, AHandPlacedLevelIsUsedAndKept) {
  Build();
  // An instance outside the template holder, standing in the running scene as a level placed by
  // hand would.
  engine::GameObject* placed = world->Instantiate(container->_levels[4]->gameObject());
  LevelComponent* level = placed->GetComponent<LevelComponent>();
  manager->_curLevel = level;
  manager->_runLevelOnHierarchy = true;
  // The flag still holds at this point, so the request takes _curLevel instead of loading the
  // stored index.
  manager->OnPlay();  // before the manager's first frame
  Frames(3);
  EXPECT_EQ(OnlyLevel(), level) << "nothing created, nothing destroyed";
  EXPECT_FALSE(manager->_runLevelOnHierarchy) << "cleared on the first frame";
  // The popup after 0.75 s shows that the manager listens to the placed level's result as it does
  // to one it created.
  level->_Inspector_GameOver();
  Frames(45);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"wrong"}));
}

}  // namespace
