#include "game/UI/GamePlay/StageHelpers.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Stages/SceneChoice.h"

void StageHelpers::Register(engine::Registry& r) {
  r.Add<StageHelpers, engine::Component>("StageHelpers")
      .Field("_onShowButtonsChoiceEvent", &StageHelpers::_onShowButtonsChoiceEvent)
      .Field("_onButtonAnswerClickedEvent", &StageHelpers::_onButtonAnswerClickedEvent)
      .Field("_onReplayLevelEvent", &StageHelpers::_onReplayLevelEvent)
      .Field("_buttonsChoiceHolder", &StageHelpers::_buttonsChoiceHolder)
      .Field("_onAvailableEvent", &StageHelpers::_onAvailableEvent)
      .Field("_onUnavailableEvent", &StageHelpers::_onUnavailableEvent)
      .Method("In_SkipStage", &StageHelpers::In_SkipStage);
}

void StageHelpers::OnEnable() {
  using ZK_GameEvent::GameEventUtility;
  GameEventUtility::SubscribeEvent(this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                   [this](const engine::Payload& d) { ShowButtonsChoiceListener(d); });
  GameEventUtility::SubscribeEvent(this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                   [this](const engine::Payload&) {
                                     _isLookingInScene = false;
                                     SetWaiting(false);
                                   });
  GameEventUtility::SubscribeEvent(this, _onReplayLevelEvent, _replayLevelEvent,
                                   [this](const engine::Payload&) { ReplayLevelListener(); });
  // Nothing waits until a stage shows its answers.
  _isWaitingForAnswer = false;
  _isLookingInScene = false;
  _onUnavailableEvent.Invoke();
}

void StageHelpers::OnDisable() {
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Unsubscribe(_showButtonsChoiceEvent);
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonAnswerClickedEvent);
  if (_onReplayLevelEvent) _onReplayLevelEvent->Unsubscribe(_replayLevelEvent);
}

void StageHelpers::ShowButtonsChoiceListener(const engine::Payload& data) {
  using List = ButtonsAnswerContainer::ButtonAnswerDataList;
  const List* answers = data.As<List>();
  bool hasRight = false;
  if (answers)
    for (const auto& a : *answers) hasRight = hasRight || a.IsCorrectAnswer;
  // A hint or a skip needs a right answer to point at.
  SetWaiting(hasRight);
  _isLookingInScene = !hasRight;
}

void StageHelpers::LateUpdate() {
  if (!_isLookingInScene) return;
  _isLookingInScene = false;
  if (OpenRightSceneChoice()) SetWaiting(true);
}

void StageHelpers::SetWaiting(bool waiting) {
  if (waiting == _isWaitingForAnswer) return;
  _isWaitingForAnswer = waiting;
  if (waiting)
    _onAvailableEvent.Invoke();
  else
    _onUnavailableEvent.Invoke();
}

// A wrong tap leaves the hand on the (hidden) right answer, which is right again on a
// second chance; a replay starts the level over, where that position may be wrong.
void StageHelpers::ReplayLevelListener() {
  _isLookingInScene = false;
  SetWaiting(false);
  engine::Transform* row = _buttonsChoiceHolder.Get();
  if (!row) return;
  for (int i = 0; i < row->childCount(); ++i)
    if (auto* button = row->GetChild(i)->gameObject()->GetComponent<ButtonAnswer>()) button->HintVisible(false);
}

ButtonAnswer* StageHelpers::ShownRightAnswer() const {
  engine::Transform* row = _buttonsChoiceHolder.Get();
  if (!row) return nullptr;
  for (int i = 0; i < row->childCount(); ++i) {
    engine::GameObject* child = row->GetChild(i)->gameObject();
    auto* button = child->GetComponent<ButtonAnswer>();
    if (button && child->activeInHierarchy() && button->GetButtonChoiceData().IsCorrectAnswer) return button;
  }
  return nullptr;
}

SceneChoice* StageHelpers::OpenRightSceneChoice() const {
  for (SceneChoice* thing : world().FindObjectsOfType<SceneChoice>())
    if (thing->IsOpen() && thing->gameObject()->activeInHierarchy() && thing->HoldsRightAnswer()) return thing;
  return nullptr;
}

void StageHelpers::In_SkipStage() {
  if (!_isWaitingForAnswer) return;
  if (ButtonAnswer* right = ShownRightAnswer()) {
    right->OnAnswerClicked();
    return;
  }
  if (SceneChoice* thing = OpenRightSceneChoice()) thing->GiveRightAnswer();
}
