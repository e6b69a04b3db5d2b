/*
 * Loads a list of levels from fixture content and checks three uses of it: finding a level by key,
 * standing in as a number in a condition, and supplying a level to play. The log is read back to
 * see which problems were reported and when. To play a level, a test instantiates what Search
 * returns and drives it through the channels and the index asset, which it loads by path from the
 * same content.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/services/Analytics.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/GameTypes.h"
#include "game/Utility/ConditionsInspector/IntCondition.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"
#include "tests/support/HeadlessWorld.h"

using engine::World;

namespace {

std::filesystem::path FixtureOptions() { return std::string(RS_FIXTURES_DIR) + "/levels"; }

class LevelsFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    list = world.LoadAsset<LevelsContainerSO>("LevelsList.json");
    // The last log line is shown as the reason for a failed load. The check for an empty log comes
    // first because back() must not be called on an empty list.
    ASSERT_NE(list, nullptr) << (world.log().lines().empty() ? "" : world.log().lines().back().text);
  }
  HeadlessWorld world{FixtureOptions()};
  LevelsContainerSO* list = nullptr;
};

TEST_F(LevelsFixtureTest, SearchClampsToTheListAndReportsNegativeKeys) {
  ASSERT_EQ(list->LevelsLength(), 2);
  struct Case {
    int key;
    int expectedLevelNumber;
    bool reported;
  };
  // The list holds levels numbered 7 and 8. A key past the end quietly gives the last one, so key
  // 7 gives level 8, while -1 gives the first one and logs an error.
  for (Case c : {Case{0, 7, false}, Case{1, 8, false}, Case{2, 8, false}, Case{7, 8, false}, Case{-1, 7, true}}) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    // Cleared for every row, so that a message about an earlier key cannot be taken for one about
    // this key.
    world.log().Clear();
    engine::Ref<LevelComponent> level = list->Search(c.key);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->LevelIndex(), c.expectedLevelNumber);
    const bool reported = world.log().Contains("Levels Out Of Range " + std::to_string(c.key));
    EXPECT_EQ(reported, c.reported);
    if (reported) {
      EXPECT_EQ(world.log().lines().back().level, engine::DebugLog::Level::Error);
    }
  }
}

// Content shows "every level won" features by comparing the last level index with the
// list itself, so adding a level needs no second edit.
TEST_F(LevelsFixtureTest, AsAConditionValueTheListIsItsLevelCount) {
  IntVariableSO last;
  auto* check = world.CreateGameObject("AllWon")->AddComponent<IntCondition>();
  check->condition.compareType = IntCondition::IntCompareType::Greater_Or_Equal;
  check->condition.usedValueComparedOutside = true;
  // The condition refers to both values and does not copy their numbers, so the loop below can
  // change the variable and the next check reads the new one.
  check->condition.valueComparative = engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>>(&last);
  check->condition.valueComparedOutside = engine::InterfaceRef<ZK_Conditions_Inspector_Game::ITypeCondition<int>>(list);
  std::vector<std::string> outcomes;
  check->condition.onConditionTrueEvent.AddListener([&] { outcomes.push_back("all won"); });
  check->condition.onConditionFalseEvent.AddListener([&] { outcomes.push_back("not yet"); });
  // The list counts as 2. A last index of 1 is below that and gives "not yet", while 2 is equal to
  // it and gives "all won".
  for (int lastIndex : {1, 2}) {
    last.intValue = lastIndex;
    check->OnCheckCondition();
  }
  EXPECT_EQ(outcomes, (std::vector<std::string>{"not yet", "all won"}));
}

// Reading the list builds no level; a broken one is reported when it is first asked for,
// its own file and place first, then the list's entry, and it gives no level.
TEST_F(LevelsFixtureTest, ABrokenLevelIsReportedWhenFirstAskedFor) {
  world.log().Clear();
  auto* withBroken = world.LoadAsset<LevelsContainerSO>("LevelsWithBroken.json");
  ASSERT_NE(withBroken, nullptr);
  EXPECT_TRUE(world.log().lines().empty());
  // Asking for entry 0 must not touch the broken entry beside it, so the log is still empty
  // afterwards.
  ASSERT_TRUE(withBroken->Search(0));
  EXPECT_TRUE(world.log().lines().empty());
  // The log is not cleared between the two asks, so finding the same two lines both times shows
  // that the second ask added none.
  for (int ask = 0; ask < 2; ++ask) {
    EXPECT_FALSE(withBroken->Search(1));
    std::vector<std::string> lines;
    for (auto& l : world.log().lines()) lines.emplace_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Levels/LevelBroken.json: /objects/0/components/0/fields/_arrStages/0: no object with id "
                         "\"stage9\" in this file",
                         "LevelsWithBroken.json: /fields/_levels/1: cannot load \"Levels/LevelBroken.json\""}))
        << "reported once";
  }
}

TEST_F(LevelsFixtureTest, AnEmptyListYieldsNoLevel) {
  LevelsContainerSO empty;
  EXPECT_EQ(empty.LevelsLength(), 0);
  // An empty list has no first or last level to clamp to, so a key of zero and a negative one both
  // give an empty reference.
  EXPECT_FALSE(empty.Search(0));
  EXPECT_FALSE(empty.Search(-3));
}

TEST_F(LevelsFixtureTest, AnAuthoredLevelPlaysItsStagesFromTheTemplate) {
  auto rec = std::make_unique<engine::RecordingAnalytics>(nullptr);
  engine::RecordingAnalytics* analytics = rec.get();
  world.Install<engine::Analytics>(std::move(rec));

  // Search gives the template, so a copy is made in the world and that copy is played.
  LevelComponent* level = world.Instantiate(list->Search(0).Get());
  ASSERT_NE(level, nullptr);
  std::vector<bool> results;
  level->OnResult.Add(this, [&results](bool won) { results.push_back(won); });
  engine::Transform* root = level->transform();
  // Paths start at the level's root and must exist, since the result of Find is used unchecked. An
  // object counts as active only if its parents are too, so an intro inside a hidden stage would
  // not pass.
  auto active = [root](const char* path) { return root->Find(path)->gameObject()->activeInHierarchy(); };

  level->Play();
  EXPECT_TRUE(active("stage1"));
  EXPECT_TRUE(active("stage1/intro1")) << "the stage's authored setup ran";
  EXPECT_FALSE(active("stage2"));
  EXPECT_EQ(analytics->Count("stage_intro_seen"), 1);
  EXPECT_EQ(level->_arrStages[0]->_buttonAnswerDatas->size(), 2u);
  EXPECT_TRUE((*level->_arrStages[0]->_buttonAnswerDatas)[1].IsRewardVideo);

  // Loading by path gives the same channel object that the level's content refers to, which is why
  // raising it here reaches the level.
  auto* answerClicked = world.LoadAsset<ZK_GameEvent::GameEventSO>("Events/AnswerClicked.json");
  auto* tapped = world.CreateGameObject("Button")->AddComponent<ButtonAnswer>();
  answerClicked->Raise(engine::Payload(tapped));
  // Level number 7 and stage index 0 give this name.
  EXPECT_EQ(analytics->Count("level_07_1"), 1);

  level->_Inspector_NextStage();
  EXPECT_FALSE(active("stage1"));
  EXPECT_TRUE(active("stage2"));
  world.LoadAsset<ZK_GameEvent::GameEventSO>("Events/SecondChanceClicked.json")->Raise();
  EXPECT_TRUE(active("stage2/retry2")) << "the current stage's second-chance callbacks ran";

  // The level has two stages, so this second step reports the win and leaves the index at 2.
  level->_Inspector_NextStage();
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(world.LoadAsset<IntVariableSO>("Values/CurStageIndex.json")->intValue, 2);
}

}  // namespace
