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
