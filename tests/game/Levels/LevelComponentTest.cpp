/*
 * Drives a level through its stages and checks which stage is active, the shared stage index, the
 * callbacks for results and started stages, and the event channels. The fixture builds levels in
 * code and records callbacks in vectors, so tests compare whole histories and not just single
 * calls. Play starts at index 0, each next-stage call raises the index by one, and an index at or
 * past the stage count reports a win. The other tests cover losses, second chances, disabling,
 * replay, and indices or references that name no stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/GameTypes.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

using engine::GameObject;
using engine::World;
using ZK_GameEvent::GameEventSO;

namespace {

class LevelFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    answerClicked = MakeAsset<GameEventSO>("Events/AnswerClicked.json");
    secondChance = MakeAsset<GameEventSO>("Events/SecondChanceClicked.json");
    curStage = MakeAsset<IntVariableSO>("Values/CurStageIndex.json");
  }

  // The world takes ownership of the asset, so the returned pointer is borrowed and lives no
  // longer than the world. OnEnable runs before the asset is handed to a level.
  template <class T>
  T* MakeAsset(const std::string& path) {
    auto* a = static_cast<T*>(world.AdoptAsset(std::make_unique<T>(), path));
    a->OnEnable();
    return a;
  }

  // A level whose stages start inactive, as authored templates have them.
  LevelComponent* MakeLevel(int stageCount) {
    // The root stays inactive until the channels, the index and all stages are set, so that
    // enabling it finds a complete level.
    GameObject* root = world.CreateGameObject("Level");
    root->SetActive(false);
    auto* level = root->AddComponent<LevelComponent>();
    level->_levelIndex = 4;
    level->_onButtonAnswerClickedEvent = answerClicked;
    level->_onSecondChanceClickedEvent = secondChance;
    level->_curStageIndex = curStage;
    for (int i = 0; i < stageCount; ++i) {
      GameObject* s = world.CreateGameObject("Stage" + std::to_string(i), root->transform());
      s->SetActive(false);
      auto* stage = s->AddComponent<StageComponent>();
      // The stage number is captured by value, because the callbacks run long after this loop has
      // ended.
      stage->_onSetupEvent.AddListener([this, i] { setups.push_back(i); });
      stage->_onSecondChanceEvent.AddListener([this, i] { secondChances.push_back(i); });
      level->_arrStages.emplace_back(stage);
    }
    root->SetActive(true);
    level->OnResult.Add(this, [this](bool won) { results.push_back(won); });
    level->OnPlayStage.Add(this, [this](int index) { stagesPlayed.push_back(index); });
    return level;
  }

  // Reads each stage's own flag, whatever the state of its parents. No entry of the list may be
  // empty here, since each is used without a check.
  std::vector<bool> ActiveStages(LevelComponent* level) const {
    std::vector<bool> out;
    for (auto& s : level->_arrStages) out.push_back(s->gameObject()->activeSelf());
    return out;
  }

  World world;
  GameEventSO* answerClicked = nullptr;
  GameEventSO* secondChance = nullptr;
  IntVariableSO* curStage = nullptr;
  // The listeners that MakeLevel attaches append to these vectors in call order. All levels of one
  // test write to the same ones, so a test that builds several levels has to clear those it
  // compares.
  std::vector<bool> results;
  std::vector<int> stagesPlayed;
  std::vector<int> setups;
  std::vector<int> secondChances;
};

TEST_F(LevelFlowTest, StagesPlayOneAtATimeAndTheLevelIsWonAfterTheLast) {
  struct Case {
    int stages;
  };
  // With no stages the inner loop does not run, so Play alone has to report the win and the
  // expected histories are empty.
  for (Case c : {Case{0}, Case{1}, Case{3}}) {
    SCOPED_TRACE("stages: " + std::to_string(c.stages));
    results.clear();
    stagesPlayed.clear();
    setups.clear();
    LevelComponent* level = MakeLevel(c.stages);
    curStage->intValue = 99;  // Play starts from the first stage whatever was left
    level->Play();
    for (int i = 0; i < c.stages; ++i) {
      // Exactly one flag is set: with three stages and i = 1 the expected list is false, true,
      // false.
      std::vector<bool> expected(static_cast<size_t>(c.stages), false);
      expected[static_cast<size_t>(i)] = true;
      EXPECT_EQ(ActiveStages(level), expected) << "after stage " << i << " started";
      EXPECT_EQ(level->_arrStages[static_cast<size_t>(i)]->_levelComponent.Get(), level);
      EXPECT_TRUE(results.empty());
      // Ends stage i. After the last stage the index equals the stage count, so no stage is left
      // active and the win is reported.
      level->_Inspector_NextStage();
    }
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ActiveStages(level), std::vector<bool>(static_cast<size_t>(c.stages), false));
    std::vector<int> each;
    for (int i = 0; i < c.stages; ++i) each.push_back(i);
    EXPECT_EQ(stagesPlayed, each);
    EXPECT_EQ(setups, each);
    EXPECT_EQ(level->TotalStage(), c.stages);
    // The level is removed at once, so it no longer listens on the shared channels when the next
    // row builds its own.
    world.DestroyImmediate(level->gameObject());
  }
}

TEST_F(LevelFlowTest, NextStageAfterTheWinAdvancesAgainAndReportsTrueAgain) {
  LevelComponent* level = MakeLevel(2);
  level->Play();
  level->_Inspector_NextStage();
  level->_Inspector_NextStage();
  ASSERT_EQ(results, std::vector<bool>{true});
  // Two steps from index 0 leave it at 2, which is the stage count. The next step makes it 3,
  // which is still past the end, so the win is reported a second time.
  EXPECT_EQ(curStage->intValue, 2);
  level->_Inspector_NextStage();
  EXPECT_EQ(results, (std::vector<bool>{true, true}));
  EXPECT_EQ(curStage->intValue, 3);
  EXPECT_EQ(ActiveStages(level), (std::vector<bool>{false, false}));
}

TEST_F(LevelFlowTest, GameOverReportsALossOnlyToSubscribersAndKeepsTheStage) {
  LevelComponent* level = MakeLevel(3);
  level->Play();
  level->_Inspector_NextStage();
  level->OnResult.Clear();
  level->_Inspector_GameOver();  // nobody listens: nothing happens
  EXPECT_TRUE(results.empty());

  level->OnResult.Add(this, [this](bool won) { results.push_back(won); });
  level->_Inspector_GameOver();
  EXPECT_EQ(results, std::vector<bool>{false});
  // One step from stage 0 made the index 1. The loss neither moves it nor switches that stage off,
  // so the stage is still there for a second chance.
  EXPECT_EQ(curStage->intValue, 1);
  EXPECT_EQ(ActiveStages(level), (std::vector<bool>{false, true, false}));
}

TEST_F(LevelFlowTest, SecondChanceRestartsAnUnstartedLevelElseRunsTheCurrentStagesCallbacks) {
  LevelComponent* level = MakeLevel(2);
  // Play has not been called yet, so the raise itself starts stage 0, and no second-chance
  // callback runs.
  secondChance->Raise();
  EXPECT_EQ(stagesPlayed, std::vector<int>{0});
  EXPECT_TRUE(secondChances.empty());
  EXPECT_EQ(ActiveStages(level), (std::vector<bool>{true, false}));

  level->_Inspector_NextStage();
  // Stage 1 is current now, so its callback records 1 and no further stage start is added.
  secondChance->Raise();
  EXPECT_EQ(secondChances, std::vector<int>{1});
  EXPECT_EQ(stagesPlayed, (std::vector<int>{0, 1})) << "no restart once a stage is running";
}

TEST_F(LevelFlowTest, DisablingDropsResultSubscribersAndChannelsButKeepsStageSubscribers) {
  LevelComponent* level = MakeLevel(1);
  level->gameObject()->SetActive(false);
  secondChance->Raise();
  EXPECT_TRUE(stagesPlayed.empty()) << "unsubscribed while disabled";

  level->gameObject()->SetActive(true);
  level->Play();
  // This ends the only stage, so a win would be recorded here if the old subscriber were still
  // attached.
  level->_Inspector_NextStage();
  EXPECT_TRUE(results.empty()) << "OnResult was cleared on disable";
  EXPECT_EQ(stagesPlayed, std::vector<int>{0}) << "OnPlayStage is never cleared";

  // The index has already moved to 1, past the only stage, yet stage 0 answers, because it was the
  // last one started.
  secondChance->Raise();
  EXPECT_EQ(secondChances, std::vector<int>{0}) << "subscribed again when enabled";
}

TEST_F(LevelFlowTest, ReplayRunsTheStageSetupAgainForTheSameLevel) {
  LevelComponent* level = MakeLevel(1);
  level->Play();
  StageComponent* stage = level->_arrStages[0].Get();
  // Play already ran the setup once, so a single replay makes two entries of 0.
  stage->OnReplay();
  EXPECT_EQ(setups, (std::vector<int>{0, 0}));
  EXPECT_EQ(stage->_levelComponent.Get(), level);
}

TEST_F(LevelFlowTest, StageRaisesItsOwnAnswerArrayOnBothChannels) {
  auto* show = MakeAsset<GameEventSO>("Events/Show.json");
  auto* result = MakeAsset<GameEventSO>("Events/Result.json");
  GameObject* go = world.CreateGameObject("Stage");
  auto* stage = go->AddComponent<StageComponent>();
  stage->_onShowButtonsChoiceEvent = show;
  stage->_onResultAnswerEvent = result;
  // The component comes with its answer list already allocated, so the list can be resized at
  // once.
  stage->_buttonAnswerDatas->resize(2);
  (*stage->_buttonAnswerDatas)[1].IsCorrectAnswer = true;

  using List = std::vector<ButtonsAnswerContainer::ButtonAnswerData>;
  // Only addresses are kept, since the question is whether both channels hand over the same list
  // object. The stage holds that list throughout the test, so the pointers stay valid.
  std::vector<const List*> seen;
  auto record = [&seen](const engine::Payload& p) { seen.push_back(p.Shared<List>().get()); };
  auto showRecord = ZK_GameEvent::NewGameEventData();
  showRecord->action = record;
  show->Subscribe(showRecord);
  auto resultRecord = ZK_GameEvent::NewGameEventData();
  resultRecord->action = record;
  result->Subscribe(resultRecord);

  stage->OnShowButtonsChoice();
  stage->OnResultButtonsChoice();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], stage->_buttonAnswerDatas.get()) << "shared, not copied";
  EXPECT_EQ(seen[1], stage->_buttonAnswerDatas.get());
}

TEST_F(LevelFlowTest, OddStageIndicesAndMissingPiecesDoNotCrash) {
  LevelComponent* level = MakeLevel(2);
  // One step raises -2 to -1, which is still below the first stage, so nothing starts and no
  // result is reported.
  curStage->intValue = -2;
  level->_Inspector_NextStage();  // -1 names no stage
  EXPECT_EQ(curStage->intValue, -1);
  EXPECT_TRUE(stagesPlayed.empty());
  EXPECT_TRUE(results.empty());

  // Emptying the reference leaves two entries in the list, so stepping onto index 1 does not count
  // as a win.
  level->_arrStages[1].Reset();
  level->Play();
  level->_Inspector_NextStage();  // the second stage is missing: nothing to start
  EXPECT_EQ(stagesPlayed, std::vector<int>{0});
  EXPECT_TRUE(results.empty());

  // Without the shared index asset, both calls below must leave the histories as they were.
  level->_curStageIndex.Reset();
  level->Play();
  level->_Inspector_NextStage();
  EXPECT_EQ(stagesPlayed, std::vector<int>{0});
}

}  // namespace
