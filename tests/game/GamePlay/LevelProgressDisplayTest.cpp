/*
 * Runs the level progress bar in a real world and checks its items, markers, texts and width. A
 * level and the display share one stage-index asset: the level moves it, and the display marks the
 * item at that index. Answers arrive in two steps, a tap that carries the button and then a result
 * without data, so the display has to remember the last tap. Items come from a pool that outlives
 * each level, which is why several tests start a second level and look for leftovers of the first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/GameTypes.h"
#include "game/Manager/GameManager.h"
#include "game/UI/GamePlay/LevelProgressDisplay.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

namespace {

using Display = LevelProgressDisplay;

// The display on a row (spacing 10, paddings 5 and 5), its item template (a 40 x 40
// picture with the three markers), the channels it listens to, and levels started the
// way the game manager starts them: Play first, then the level-started notification.
class LevelProgressDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Types are registered before the first asset or component is made.
    app::RegisterAllTypes();
    answerClicked = Adopt<ZK_GameEvent::GameEventSO>("Events/AnswerClicked.json");
    result = Adopt<ZK_GameEvent::GameEventSO>("Events/ResultAnswer.json");
    secondChance = Adopt<ZK_GameEvent::GameEventSO>("Events/SecondChance.json");
    stageIndex = Adopt<IntVariableSO>("Values/CurStageIndex.json");
    sprite = engine::Sprite::Make("Art/dot.png", 40, 40);

    engine::GameObject* templates = world.CreateGameObject("Templates");
    templates->SetActive(false);
    itemTemplate = world.CreateGameObject("Item", templates->transform(), true);
    itemTemplate->AddComponent<engine::Image>()->SetSprite(sprite.get());
    // Deliberately unlike the 40 x 40 picture, so the width test can tell which size counts: three
    // items left at 7 would give 20 + 10 + 21 = 51, not 150.
    static_cast<engine::RectTransform*>(itemTemplate->transform())->SetSizeDelta({7, 7});
    // The order matters: Markers() reads these children by position, 0 for current, 1 for right
    // and 2 for wrong. All start switched off.
    for (const char* marker : {"Current", "Correct", "Wrong"})
      world.CreateGameObject(marker, itemTemplate->transform(), true)->SetActive(false);

    engine::GameObject* bar = world.CreateGameObject("Progress", nullptr, true);
    bar->SetActive(false);  // wired before it subscribes
    row = bar->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    row->SetPadding({5, 5, 0, 0});
    row->SetChildControlWidth(false);
    row->SetChildForceExpandWidth(false);
    display = bar->AddComponent<Display>();
    display->_horizontalLayoutGroup = row;
    display->_startLevelProgressText = world.CreateGameObject("Start", nullptr, true)->AddComponent<engine::Text>();
    display->_nextLevelProgressText = world.CreateGameObject("Next", nullptr, true)->AddComponent<engine::Text>();
    display->_onButtonAnswerClickedEvent = answerClicked;
    display->_onResultAnswerEvent = result;
    display->_onSecondChanceClickedEvent = secondChance;
    display->_curStageIndex = stageIndex;
    display->_centerProgresItemPrefab = itemTemplate;
    bar->SetActive(true);
  }

  template <class T>
  T* Adopt(const std::string& path) {
    return static_cast<T*>(world.AdoptAsset(std::make_unique<T>(), path));
  }

  // Destroys the level of an earlier call, so one level at most is in play, and keeps the new one
  // in the fixture for tests to advance. The number is passed on as it is: 7 shows as "7" on the
  // bar. Tests read the markers and texts straight after this call, without a world step; only the
  // row width comes later.
  LevelComponent* StartLevel(int levelIndex, int stages) {
    if (level) world.Destroy(level->gameObject());
    engine::GameObject* root = world.CreateGameObject("Level" + std::to_string(levelIndex));
    level = root->AddComponent<LevelComponent>();
    level->_levelIndex = levelIndex;
    level->_curStageIndex = stageIndex;
    for (int i = 0; i < stages; ++i) {
      engine::GameObject* stage = world.CreateGameObject("Stage", root->transform());
      stage->SetActive(false);
      level->_arrStages.emplace_back(stage->AddComponent<StageComponent>());
    }
    level->Play();
    GameManager::OnPlayLevel(world).Invoke(level);
    return level;
  }

  // Makes a button that carries nothing but the right-or-wrong flag. It is not clicked itself:
  // tests raise the answer channel with it as the data.
  ButtonAnswer* Button(bool correct) {
    auto* b = world.CreateGameObject("Answer", nullptr, true)->AddComponent<ButtonAnswer>();
    b->_buttonChoiceData.IsCorrectAnswer = correct;
    return b;
  }

  // Which markers of each current item are on: "C" current, "R" right, "W" wrong.
  std::vector<std::string> Markers() const {
    std::vector<std::string> out;
    for (const auto& item : display->Items()) {
      std::string m;
      if (item->ChildObject(0)->activeSelf()) m += "C";
      if (item->ChildObject(1)->activeSelf()) m += "R";
      if (item->ChildObject(2)->activeSelf()) m += "W";
      out.push_back(m);
    }
    return out;
  }
  int ActiveInPool() const {
    int n = 0;
    // An entry can refer to an object that was destroyed, so it is tested before its active flag
    // is read.
    for (const auto& item : display->Pool())
      if (item && item->activeSelf()) ++n;
    return n;
  }
  float RowWidth() const { return static_cast<engine::RectTransform*>(row->transform())->sizeDelta().x; }

  // Owns the objects and adopted assets behind the plain pointers below; the sprite is the
  // fixture's own.
  engine::World world;
  ZK_GameEvent::GameEventSO* answerClicked = nullptr;
  ZK_GameEvent::GameEventSO* result = nullptr;
  ZK_GameEvent::GameEventSO* secondChance = nullptr;
  IntVariableSO* stageIndex = nullptr;
  std::unique_ptr<engine::Sprite> sprite;
  engine::GameObject* itemTemplate = nullptr;
  engine::HorizontalLayoutGroup* row = nullptr;
  Display* display = nullptr;
  // Null until the first StartLevel, which checks this before destroying the old level.
  LevelComponent* level = nullptr;
};

TEST_F(LevelProgressDisplayTest, ALevelStartShowsOneItemPerStageAndReusesThePool) {
  StartLevel(7, 6);
  EXPECT_EQ(display->TotalStage(), 6);
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "", "", "", "", ""})) << "stage 0 marked at once";
  EXPECT_EQ(display->_startLevelProgressText->text(), "7");
  EXPECT_EQ(display->_nextLevelProgressText->text(), "8");
  for (const auto& item : display->Items()) EXPECT_EQ(item->transform()->parent(), display->transform());

  // Leaves a current and a right marker on item 1, so that the check for cleared markers after the
  // next start has something to catch.
  level->_Inspector_NextStage();
  answerClicked->Raise(engine::Payload(Button(true)));
  result->Raise();
  world.Step();

  // A copy, because the next start changes the display's own list. Of these six items the
  // four-stage level takes 0 to 3 again and switches off 4 and 5.
  const std::vector<engine::Ref<engine::GameObject>> firstItems = display->Items();
  StartLevel(2, 4);
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "", "", ""})) << "old markers cleared";
  EXPECT_EQ(display->Pool().size(), 6u) << "nothing new made";
  EXPECT_EQ(ActiveInPool(), 4);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(display->Items()[i], firstItems[i]) << "taken in pool order";
  EXPECT_FALSE(firstItems[4]->activeSelf());
  EXPECT_FALSE(firstItems[5]->activeSelf());
  EXPECT_EQ(display->_startLevelProgressText->text(), "2");
  EXPECT_EQ(display->_nextLevelProgressText->text(), "3");

  // Eight stages against a pool of six: all six are used again and two are added.
  StartLevel(3, 8);
  EXPECT_EQ(display->Pool().size(), 8u) << "only the missing two made";
  EXPECT_EQ(ActiveInPool(), 8);
}

// Level numbers count from 1; with a list of three, level 3 has no next level to name.
TEST_F(LevelProgressDisplayTest, TheLastLevelShowsTheFinishMarkInsteadOfANextNumber) {
  auto* levels = Adopt<LevelsContainerSO>("Levels/Levels.json");
  levels->_levels.resize(3);
  engine::GameObject* finish = world.CreateGameObject("Finish", nullptr, true);
  display->_levelsContainerSO = levels;
  display->_lastLevelMark = finish;
  struct Case {
    int level;
    const char* wantNext;
    bool wantFinish;
  };
  // Level 1 comes after level 3 on purpose: it shows that the finish mark goes off again and the
  // next number returns.
  for (const Case& c : {Case{2, "3", false}, Case{3, "", true}, Case{1, "2", false}}) {
    StartLevel(c.level, 2);
    EXPECT_EQ(display->_nextLevelProgressText->text(), c.wantNext) << "level " << c.level;
    EXPECT_EQ(finish->activeSelf(), c.wantFinish) << "level " << c.level;
    EXPECT_EQ(display->_startLevelProgressText->text(), std::to_string(c.level));
  }
  // Without the list the bar names the number after any level.
  display->_levelsContainerSO = nullptr;
  StartLevel(3, 2);
  EXPECT_EQ(display->_nextLevelProgressText->text(), "4");
  EXPECT_FALSE(finish->activeSelf());
}

TEST_F(LevelProgressDisplayTest, StagesKeepTheirCurrentMarkersAndResultsMarkTheCurrentStage) {
  StartLevel(1, 4);
  level->_Inspector_NextStage();
  // The tap alone sets no marker; the result that follows puts "W" on item 1, where the stage
  // index now stands.
  answerClicked->Raise(engine::Payload(Button(false)));
  result->Raise();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "CW", "", ""})) << "wrong answer on stage 1";
  secondChance->Raise();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "C", "", ""})) << "second chance clears the marks";
  answerClicked->Raise(engine::Payload(Button(true)));
  result->Raise();
  // Moving on adds "C" to item 2 and takes nothing from items 0 and 1, so the bar keeps a trail of
  // the stages played.
  level->_Inspector_NextStage();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "CR", "C", ""})) << "stage 2 started";
}

TEST_F(LevelProgressDisplayTest, AResultBeforeAnyTapOrWithOtherDataMarksNothing) {
  StartLevel(1, 3);
  // No tap has been heard yet, so there is no answer to mark as right or wrong.
  result->Raise();
  answerClicked->Raise(engine::Payload::Copy(3));  // not a button
  // A tap without data counts no more than one with a number: the result below still finds no
  // answer to mark.
  answerClicked->Raise();
  result->Raise();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "", ""}));
}

TEST_F(LevelProgressDisplayTest, RowWidthFitsTheItemsAfterTheLayoutDelay) {
  struct Case {
    int stages;
    float width;
  };
  // spacing x (items - 1) + paddings + items x 40, each item at its picture's size
  for (const Case& c : {Case{3, 150}, Case{1, 50}, Case{5, 250}}) {
    // Three items give 2 x 10 + 10 + 3 x 40 = 150, one gives 0 + 10 + 40 = 50, five give 40 + 10 +
    // 200 = 250. The order 3, 1, 5 makes the row both shrink and grow.
    StartLevel(1, c.stages);
    // From the second case on this is the width of the level before. It must survive one step and
    // be replaced by the second, so the delay ends between the two.
    const float before = RowWidth();
    world.Step();  // 0.0167 s
    EXPECT_FLOAT_EQ(RowWidth(), before) << c.stages << " stages";
    world.Step();
    EXPECT_FLOAT_EQ(RowWidth(), c.width) << c.stages << " stages";
  }
}

TEST_F(LevelProgressDisplayTest, ADestroyedPoolEntryIsDroppedAndReplaced) {
  StartLevel(1, 3);
  // Held by reference rather than by raw pointer, as the object is about to be destroyed while the
  // pool still lists it.
  engine::Ref<engine::GameObject> gone = display->Items()[1];
  world.Destroy(gone.Get());
  world.Step();
  StartLevel(2, 3);
  // The dead entry leaves two, and the three stages need one more, so the size is back at 3 with
  // no empty reference among them.
  EXPECT_EQ(display->Pool().size(), 3u);
  for (const auto& item : display->Pool()) EXPECT_TRUE(item);
  EXPECT_EQ(ActiveInPool(), 3);
  EXPECT_EQ(Markers(), (std::vector<std::string>{"C", "", ""}));
}

TEST_F(LevelProgressDisplayTest, ADisabledDisplayIgnoresLevelsAndChannels) {
  StartLevel(1, 3);
  answerClicked->Raise(engine::Payload(Button(false)));
  result->Raise();
  // Sent without a result, so the right answer is remembered but not yet marked when the display
  // goes off.
  answerClicked->Raise(engine::Payload(Button(true)));  // the last tap it hears: a right one
  ASSERT_EQ(Markers(), (std::vector<std::string>{"CW", "", ""}));
  // Each channel raised where hearing it would show: a result would add "R", a second
  // chance would clear the marks, a tap would replace the right answer heard before.
  display->SetEnabled(false);
  result->Raise();
  secondChance->Raise();
  answerClicked->Raise(engine::Payload(Button(false)));
  EXPECT_EQ(Markers(), (std::vector<std::string>{"CW", "", ""})) << "a result or a second chance while off";
  display->SetEnabled(true);
  // The remembered right answer outlasts the time off and adds "R" beside the old "W". Had the
  // wrong tap been heard, the markers would have stayed "CW".
  result->Raise();
  EXPECT_EQ(Markers(), (std::vector<std::string>{"CRW", "", ""})) << "the tap made while off was heard";
  display->SetEnabled(false);
  // Level 9 with five stages differs from the shown level in both number and count, so hearing its
  // start would change both values below.
  StartLevel(9, 5);
  EXPECT_EQ(display->TotalStage(), 3);
  EXPECT_EQ(display->_startLevelProgressText->text(), "1");
}

}  // namespace
