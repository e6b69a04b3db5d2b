#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Stages/SceneChoice.h"
#include "game/GameTypes.h"
#include "game/UI/GamePlay/StageHelpers.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using Data = ButtonsAnswerContainer::ButtonAnswerData;
using DataList = ButtonsAnswerContainer::ButtonAnswerDataList;

// The helpers over a row of three plain answer buttons, on the game's channels.
struct HelpersWorld {
  HelpersWorld() {
    app::RegisterAllTypes();
    show = Channel("Events/ShowButtonsChoice.json");
    clicked = Channel("Events/AnswerClicked.json");
    replay = Channel("Events/ReplayLevel.json");
    engine::GameObject* row = world.CreateGameObject("Row");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* go = world.CreateGameObject("Answer");
      go->transform()->SetParent(row->transform());
      auto* button = go->AddComponent<engine::Button>();
      auto* answer = go->AddComponent<ButtonAnswer>();
      answer->_buttonClicked = engine::Ref<engine::Button>(button);
      answer->_onButtonAnswerClickedEvent = engine::Ref<ZK_GameEvent::GameEventSO>(clicked);
      buttons.push_back(answer);
    }
    engine::GameObject* go = world.CreateGameObject("StageHelpers");
    go->SetActive(false);
    helpers = go->AddComponent<StageHelpers>();
    helpers->_onShowButtonsChoiceEvent = engine::Ref<ZK_GameEvent::GameEventSO>(show);
    helpers->_onButtonAnswerClickedEvent = engine::Ref<ZK_GameEvent::GameEventSO>(clicked);
    helpers->_onReplayLevelEvent = engine::Ref<ZK_GameEvent::GameEventSO>(replay);
    helpers->_buttonsChoiceHolder = engine::Ref<engine::Transform>(row->transform());
    helpers->_onAvailableEvent.AddListener([this] { offered = true; });
    helpers->_onUnavailableEvent.AddListener([this] { offered = false; });
    go->SetActive(true);
    clickedRecord->SetAction([this](const engine::Payload& d) { tapped.push_back(d.As<ButtonAnswer>()); });
    clicked->Subscribe(clickedRecord);
  }
  ZK_GameEvent::GameEventSO* Channel(const char* path) {
    return static_cast<ZK_GameEvent::GameEventSO*>(
        world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), path));
  }
  // The stage shows these answers: the row set up, then the channel raised.
  void Show(std::vector<bool> right) {
    answers = std::make_shared<DataList>();
    for (size_t i = 0; i < buttons.size(); ++i) {
      buttons[i]->gameObject()->SetActive(i < right.size());
      if (i >= right.size()) continue;
      Data d;
      d.IsCorrectAnswer = right[i];
      answers->push_back(d);
      buttons[i]->Setup(d);
    }
    show->Raise(engine::Payload::Share(answers));
  }

  HeadlessWorld world;
  ZK_GameEvent::GameEventSO *show = nullptr, *clicked = nullptr, *replay = nullptr;
  std::vector<ButtonAnswer*> buttons;
  StageHelpers* helpers = nullptr;
  std::shared_ptr<DataList> answers;
  bool offered = true;
  ZK_GameEvent::GameEventDataPtr clickedRecord = ZK_GameEvent::NewGameEventData();
  std::vector<ButtonAnswer*> tapped;
};

TEST(StageHelpers, AreOfferedOnlyWhileTheRowWaitsForATapOnARightAnswer) {
  HelpersWorld w;
  EXPECT_FALSE(w.offered) << "nothing waits before a stage shows answers";
  w.Show({false, true, false});
  EXPECT_TRUE(w.offered);
  w.buttons[0]->OnAnswerClicked();
  EXPECT_FALSE(w.offered) << "a tap ends the wait";
  w.Show({false, true});
  EXPECT_TRUE(w.offered);
  w.replay->Raise();
  EXPECT_FALSE(w.offered) << "a replay ends it too";
  w.Show({false, false, false});
  EXPECT_FALSE(w.offered) << "no right answer: nothing to hint at or skip to";
}

TEST(StageHelpers, SkipTapsTheShownRightAnswerOnce) {
  HelpersWorld w;
  w.Show({false, false, true});
  w.helpers->In_SkipStage();
  ASSERT_EQ(w.tapped.size(), 1u);
  EXPECT_EQ(w.tapped[0], w.buttons[2]);
  EXPECT_FALSE(w.helpers->IsWaitingForAnswer());
  w.helpers->In_SkipStage();
  EXPECT_EQ(w.tapped.size(), 1u) << "a stage already answered is not answered again";
}

// The right answer of the stage before, left on a hidden button, is not taken.
TEST(StageHelpers, SkipLooksOnlyAtShownButtons) {
  HelpersWorld w;
  w.Show({false, false, true});
  w.buttons[2]->gameObject()->SetActive(false);
  w.helpers->In_SkipStage();
  EXPECT_TRUE(w.tapped.empty());
}

}  // namespace

namespace {

// A hint left on the right answer of a stage lost must not point at a position of the
// level's next start: a replay takes every hand away.
TEST(StageHelpers, AReplayTakesAwayAHintLeftFromTheStageLost) {
  HelpersWorld w;
  for (ButtonAnswer* b : w.buttons) {
    engine::GameObject* hand = w.world.CreateGameObject("Hand", b->transform(), true);
    hand->SetActive(false);
    b->_handButtonChoice = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(hand->transform()));
  }
  w.Show({false, false, true});
  w.buttons[2]->HintVisible(true);
  w.buttons[0]->OnAnswerClicked();  // wrong: the hand stays on the right one
  ASSERT_TRUE(w.buttons[2]->_handButtonChoice->gameObject()->activeSelf());
  w.replay->Raise();
  for (ButtonAnswer* b : w.buttons) EXPECT_FALSE(b->_handButtonChoice->gameObject()->activeSelf());
}

}  // namespace

namespace {

// A thing of the scene that holds the right answer or a wrong one, and counts the times
// it was asked to give it.
class FakeThing : public SceneChoice {
 public:
  bool HoldsRightAnswer() const override { return right; }
  bool GiveRightAnswer() override {
    if (!right || !IsOpen()) return false;
    ++given;
    _isOpen = false;
    return true;
  }
  bool right = false;
  int given = 0;
};

struct SceneStage : HelpersWorld {
  FakeThing* Thing(bool right) {
    engine::GameObject* go = world.CreateGameObject("Thing");
    go->SetActive(false);
    auto* thing = go->AddComponent<FakeThing>();
    thing->right = right;
    thing->_onShowButtonsChoiceEvent = engine::Ref<ZK_GameEvent::GameEventSO>(show);
    thing->_onButtonAnswerClickedEvent = engine::Ref<ZK_GameEvent::GameEventSO>(clicked);
    go->SetActive(true);
    return thing;
  }
  // A stage played in the scene shows an empty row; its things open on the same event.
  void ShowScene() {
    answers = std::make_shared<DataList>();
    for (ButtonAnswer* b : buttons) b->gameObject()->SetActive(false);
    show->Raise(engine::Payload::Share(answers));
  }
};

// The things subscribe after the helpers, as a stage made active after the game screen
// does: they open only once the helpers have heard the event, and are looked at after it.
TEST(StageHelpers, AreOfferedOnAStagePlayedInTheSceneOnlyWhileAThingHoldsTheRightAnswer) {
  struct Case {
    const char* name;
    std::vector<bool> things;
    bool offered;
  };
  const Case cases[] = {
      {"a right thing among wrong ones", {false, true, false}, true},
      {"only wrong things", {false, false}, false},
      {"no things at all", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneStage w;
    for (bool right : c.things) w.Thing(right);
    w.ShowScene();
    w.world.Step();
    EXPECT_EQ(w.offered, c.offered);
  }
}

TEST(StageHelpers, SkipGivesTheSceneThingsRightAnswerOnce) {
  SceneStage w;
  FakeThing* wrong = w.Thing(false);
  FakeThing* right = w.Thing(true);
  w.ShowScene();
  w.world.Step();
  ASSERT_TRUE(w.helpers->IsWaitingForAnswer());
  w.helpers->In_SkipStage();
  EXPECT_EQ(right->given, 1);
  EXPECT_EQ(wrong->given, 0);
  // The thing's answer goes through the answer-clicked channel, which ends the wait.
  w.clicked->Raise();
  EXPECT_FALSE(w.offered);
  w.helpers->In_SkipStage();
  EXPECT_EQ(right->given, 1) << "a stage already answered is not answered again";
}

// An answer given in the same frame as the stage showed its answers leaves nothing to
// hint at: the helpers are not offered once the frame is over.
TEST(StageHelpers, AreNotOfferedForASceneStageAnsweredBeforeTheFrameEnds) {
  SceneStage w;
  w.Thing(true);
  w.ShowScene();
  w.clicked->Raise();
  w.world.Step();
  EXPECT_FALSE(w.offered);
}

}  // namespace
