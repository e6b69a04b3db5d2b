/*
 * Ties a scene object to the stage's event channels and guards its answer with one flag, _isOpen.
 * The show-answers event sets the flag; Choose, an answer click, a second chance and OnDisable
 * clear it. Derived classes pass a ButtonAnswer to Choose and treat the answer as given only when
 * it returns true, and they can extend ShowHint, HideHint and OnReset for their own visuals.
 */
#include "game/Game/Stages/SceneChoice.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Levels/StageComponent.h"

void SceneChoice::Register(engine::Registry& r) {
  r.Add<SceneChoice, ZK_Auto_Inject_Components::AutoInjectComponents>("SceneChoice")
      .Field("_onShowButtonsChoiceEvent", &SceneChoice::_onShowButtonsChoiceEvent)
      .Field("_onButtonAnswerClickedEvent", &SceneChoice::_onButtonAnswerClickedEvent)
      .Field("_onHintButtonChoiceEvent", &SceneChoice::_onHintButtonChoiceEvent)
      .Field("_onSecondChanceClickedEvent", &SceneChoice::_onSecondChanceClickedEvent)
      .Field("_hintHand", &SceneChoice::_hintHand)
      .Field("_stage", &SceneChoice::_stage);
}

void SceneChoice::OnEnable() {
  using ZK_GameEvent::GameEventUtility;
  // The lambdas capture a bare this, so OnDisable takes off each one, through the same event data
  // object given here.
  GameEventUtility::SubscribeEvent(this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                   [this](const engine::Payload& data) { ShowButtonsChoiceListener(data); });
  GameEventUtility::SubscribeEvent(this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                   [this](const engine::Payload& data) { ButtonAnswerClickedListener(data); });
  GameEventUtility::SubscribeEvent(this, _onHintButtonChoiceEvent, _hintButtonChoiceEvent,
                                   [this](const engine::Payload& data) { HintButtonChoiceListener(data); });
  GameEventUtility::SubscribeEvent(this, _onSecondChanceClickedEvent, _secondChanceClickedEvent,
                                   [this](const engine::Payload& data) { SecondChanceClickedListener(data); });
}

void SceneChoice::OnDisable() {
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Unsubscribe(_showButtonsChoiceEvent);
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonAnswerClickedEvent);
  if (_onHintButtonChoiceEvent) _onHintButtonChoiceEvent->Unsubscribe(_hintButtonChoiceEvent);
  if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Unsubscribe(_secondChanceClickedEvent);
  // A stage left behind takes no answer when it comes back, until it shows its answers.
  _isOpen = false;
}

// The stage found is kept, but a failed search is not, so it is made again on the next call. The
// climb starts at this object itself.
StageComponent* SceneChoice::Stage() {
  if (!_stage)
    for (engine::Transform* t = transform(); t; t = t->parent())
      if (auto* stage = t->gameObject()->GetComponent<StageComponent>()) {
        _stage = engine::Ref<StageComponent>(stage);
        break;
      }
  return _stage.Get();
}

void SceneChoice::ShowButtonsChoiceListener(const engine::Payload& data) {
  // Only this stage's own answers open it; the row clearing itself at a stage start
  // (an empty list of its own) does not.
  const auto answers = data.Shared<ButtonsAnswerContainer::ButtonAnswerDataList>();
  StageComponent* stage = Stage();
  // A payload without an answer list never opens it; when no stage is found, any list does.
  if (!answers || (stage && answers != stage->_buttonAnswerDatas)) return;
  _isOpen = true;
}

void SceneChoice::ButtonAnswerClickedListener(const engine::Payload& /*data*/) {
  _isOpen = false;
  HideHint();
}

void SceneChoice::HintButtonChoiceListener(const engine::Payload& /*data*/) {
  if (_isOpen && HoldsRightAnswer()) ShowHint();
}

void SceneChoice::SecondChanceClickedListener(const engine::Payload& /*data*/) {
  _isOpen = false;
  HideHint();
  OnReset();
}

// Unset answers count as not right, so callers need no null check.
bool SceneChoice::IsRight(const ButtonAnswer* answer) { return answer && answer->_buttonChoiceData.IsCorrectAnswer; }

bool SceneChoice::Choose(ButtonAnswer* answer) {
  if (!_isOpen || !answer) return false;
  // Closed before the click goes out, so a call that comes back here during it is refused and only
  // one answer is given.
  _isOpen = false;
  HideHint();
  // Raises the answer-clicked channel: the row and every other thing of the stage close.
  answer->OnAnswerClicked();
  return true;
}

bool SceneChoice::PointerOnPlane(engine::Vector2 screen, engine::Vector3& out) const {
  const engine::Canvas* canvas = engine::Canvas::Enclosing(gameObject());
  return canvas && canvas->rootCanvas()->ScreenToCanvasPoint(screen, out);
}

void SceneChoice::Slide(engine::Transform* what, engine::Vector3 to, float seconds) {
  if (!what) return;
  // The lambdas copy the Ref because they run after this function has returned. OutQuad starts
  // fast and slows down: a move from 0 to 4 is at 3 after half the time.
  engine::Ref<engine::Transform> mover(what);
  world()
      .Get<engine::TweenEngine>()
      .To([mover] { return mover->position(); }, [mover](engine::Vector3 p) { mover->SetPosition(p); }, to, seconds)
      .SetEase(engine::Ease::OutQuad)
      .SetTarget(mover.Control());
}

void SceneChoice::ShowHint() {
  if (_hintHand) _hintHand->SetActive(true);
}

// Choose calls this, and the click it raises leads here again through the listener, so an override
// must stand being run twice in a row.
void SceneChoice::HideHint() {
  if (_hintHand) _hintHand->SetActive(false);
}
