/*
 * Shows a stage's answers on a fixed pool of buttons and follows the tap through to its result.
 * Start makes the pool and measures a button; a raised show channel then pairs answer i with
 * button i, scales the row to fit and sets the buttons up. A tap comes back over the clicked
 * channel: the tapped button is remembered, the others are hidden and the tap handlers are
 * removed. The result channel later runs that button's correct or wrong callbacks. Hint relies on
 * the same pairing by index.
 */
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/AuthoredScreenRect.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventUtility.h"
#include "game/Game/Levels/StageRules.h"
#include "game/Utility/Logger/GameLogger.h"

void ButtonsAnswerContainer::Register(engine::Registry& r) {
  r.Add<ButtonsAnswerContainer, ZK_Auto_Inject_Components::AutoInjectComponents>("ButtonsAnswerContainer")
      .Field("_amountButtonPool", &ButtonsAnswerContainer::_amountButtonPool, engine::Between(1, kMaxButtonPool))
      .Field("_btnAnswerPrefab", &ButtonsAnswerContainer::_btnAnswerPrefab)
      .Field("_buttonsChoiceHolder", &ButtonsAnswerContainer::_buttonsChoiceHolder)
      .Field("_onButtonAnswerClickedEvent", &ButtonsAnswerContainer::_onButtonAnswerClickedEvent)
      .Field("_onHintButtonChoiceEvent", &ButtonsAnswerContainer::_onHintButtonChoiceEvent)
      .Field("_onResultAnswerEvent", &ButtonsAnswerContainer::_onResultAnswerEvent)
      .Field("_onShowButtonsChoiceEvent", &ButtonsAnswerContainer::_onShowButtonsChoiceEvent)
      .Field("_onReplayLevelEvent", &ButtonsAnswerContainer::_onReplayLevelEvent)
      .Field("_layoutGroup", &ButtonsAnswerContainer::_layoutGroup)
      .Field("_widthButtonsChoiceHolder", &ButtonsAnswerContainer::_widthButtonsChoiceHolder)
      .Field("_heightButtonsChoiceHolder", &ButtonsAnswerContainer::_heightButtonsChoiceHolder)
      .Field("isButtonsChoiceActiveInHierarchy", &ButtonsAnswerContainer::isButtonsChoiceActiveInHierarchy)
      .Field("totalProgress", &ButtonsAnswerContainer::totalProgress)
      .Field("currentIndex", &ButtonsAnswerContainer::currentIndex)
      .Field("_buttonAnswerClicked", &ButtonsAnswerContainer::_buttonAnswerClicked)
      .Field("_arrButtonsChoiceData", &ButtonsAnswerContainer::_arrButtonsChoiceData)
      .Field("_lstButtonsChoice", &ButtonsAnswerContainer::_lstButtonsChoice)
      .Method("SetProgress", &ButtonsAnswerContainer::SetProgress)
      .Method("OnRectChangeButtonChoiceHolder", &ButtonsAnswerContainer::OnRectChangeButtonChoiceHolder)
      .Check(&ButtonsAnswerContainer::CheckAuthored);
}

// Reads the authored row without changing it. The pool size is reported to StageRules together
// with the show channel before the early returns, so it is noted even for a row with no holder.
void ButtonsAnswerContainer::CheckAuthored(const ButtonsAnswerContainer& row, engine::CheckContext& ctx) {
  StageRules::NoteAnswerPool(ctx, row._onShowButtonsChoiceEvent.Get(), row._amountButtonPool, "_amountButtonPool");
  const engine::RectTransform* holder = row._buttonsChoiceHolder.Get();
  if (!holder) return;
  const engine::Vector2 screen = ctx.referenceScreen();
  const std::optional<engine::Rect> at = engine::AuthoredScreenRect(*holder, screen);
  if (!at || engine::IsInsideScreen(*at, screen)) return;
  using engine::text::FormatFloat;
  ctx.Error("_buttonsChoiceHolder", "the answer row \"" + holder->gameObject()->name() + "\" is " +
                                        FormatFloat(at->width) + " x " + FormatFloat(at->height) + " at " +
                                        FormatFloat(at->x) + ", " + FormatFloat(at->y) + " on the reference screen " +
                                        FormatFloat(screen.x) + " x " + FormatFloat(screen.y) +
                                        ": its answers would be out of reach");
}

void ButtonsAnswerContainer::OnEnable() {
  using ZK_GameEvent::GameEventUtility;
  GameEventUtility::SubscribeEvent(this, _onResultAnswerEvent, _resultAnswerEvent,
                                   [this](const engine::Payload& data) { ResultAnswerListener(data); });
  GameEventUtility::SubscribeEvent(this, _onButtonAnswerClickedEvent, _buttonAnswerClickedEvent,
                                   [this](const engine::Payload& data) { ButtonAnswerClickedListener(data); });
  GameEventUtility::SubscribeEvent(this, _onShowButtonsChoiceEvent, _showButtonsChoiceEvent,
                                   [this](const engine::Payload& data) { ShowButtonsChoiceListener(data); });
  GameEventUtility::SubscribeEvent(this, _onHintButtonChoiceEvent, _hintButtonChoiceEvent,
                                   [this](const engine::Payload& data) { HintButtonChoiceListener(data); });
  GameEventUtility::SubscribeEvent(this, _onReplayLevelEvent, _replayLevelEvent,
                                   [this](const engine::Payload& data) { ReplayLevelListener(data); });
  // Null skips no button: the row stays empty until the show channel is raised.
  HideButtonsAnswer(nullptr);
}

void ButtonsAnswerContainer::Start() {
  _lstButtonsChoice.clear();
  // Without a prefab the pool stays empty, and a later show is cut to zero answers.
  if (!_btnAnswerPrefab) {
    GameLogger::LogError("Button Answer Prefab Not Found ", name());
    return;
  }
  // Authored values are held to the limit when read; one set at run time may not be.
  constexpr int kMaxPool = kMaxButtonPool;
  int amount = _amountButtonPool;
  if (amount > kMaxPool) {
    world().log().LogError(name() + ": _amountButtonPool " + std::to_string(amount) + " is more than " +
                           std::to_string(kMaxPool) + " buttons; " + std::to_string(kMaxPool) + " are made");
    amount = kMaxPool;
  }
  for (int i = 0; i < amount; ++i) {
    ButtonAnswer* button = world().Instantiate(_btnAnswerPrefab.Get(), _buttonsChoiceHolder.Get());
    // A failed copy ends the loop with a smaller pool; the show step copes, because it counts the
    // buttons really made.
    if (!button) break;
    // The size is kept as the divisor for CalculatorScaleButtonChoice. A later copy overwrites it
    // with the size of the same prefab.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) {
      const engine::Rect r = rect->rect();
      _widthButtonChoice = r.width;
      _heightButtonChoice = r.height;
    }
    button->SetButtonStatus(false);
    _lstButtonsChoice.emplace_back(button);
  }
  // OnEnable can hide only buttons that exist by then, so the ones just made are hidden here.
  HideButtonsAnswer(nullptr);
}

void ButtonsAnswerContainer::OnDisable() {
  // The answer-clicked and result subscriptions stay: a tap or a result raised while the
  // row is hidden must still be handled.
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Unsubscribe(_showButtonsChoiceEvent);
  if (_onHintButtonChoiceEvent) _onHintButtonChoiceEvent->Unsubscribe(_hintButtonChoiceEvent);
  if (_onReplayLevelEvent) _onReplayLevelEvent->Unsubscribe(_replayLevelEvent);
}

void ButtonsAnswerContainer::OnDestroy() {
  // The two subscriptions kept while disabled end with the row.
  if (_onResultAnswerEvent) _onResultAnswerEvent->Unsubscribe(_resultAnswerEvent);
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Unsubscribe(_buttonAnswerClickedEvent);
}

// Caches the holder size used for scaling. It has to be called when the holder's rectangle
// changes, or the next show scales to the old size.
void ButtonsAnswerContainer::OnRectChangeButtonChoiceHolder() {
  if (!_buttonsChoiceHolder) return;
  const engine::Rect r = _buttonsChoiceHolder->rect();
  _widthButtonsChoiceHolder = r.width;
  _heightButtonsChoiceHolder = r.height;
}

void ButtonsAnswerContainer::ShowButtonsChoiceListener(const engine::Payload& data) {
  std::shared_ptr<ButtonAnswerDataList> answers = data.Shared<ButtonAnswerDataList>();
  if (!answers) return;
  // Kept whole, surplus answers included, and shared with the sender rather than copied, so Hint
  // searches the full list.
  _arrButtonsChoiceData = answers;
  int length = static_cast<int>(answers->size());
  const int poolSize = static_cast<int>(_lstButtonsChoice.size());
  if (length > poolSize) {
    // The pool is the limit on answers per stage: the surplus is not shown, and the row
    // is scaled for the buttons that are.
    GameLogger::LogError("Answers Beyond Button Pool ", length - poolSize);
    length = poolSize;
  }
  // Zero answers would mean a division by zero, so the scale falls back to 1 and the last loop
  // hides the whole pool.
  const float scale = length > 0 ? CalculatorScaleButtonChoice(length) : 1.0f;
  for (int i = 0; i < length; ++i) {
    ButtonAnswer* button = _lstButtonsChoice[static_cast<size_t>(i)].Get();
    if (!button) continue;
    const ButtonAnswerData& answer = (*answers)[static_cast<size_t>(i)];
    button->transform()->SetLocalScale({scale, scale, scale});
    button->SetButtonStatus(answer.IsRewardVideo);
    // Activated before Setup: enabling puts the button back to its default state, and Setup then
    // attaches the handler and runs its callbacks on top of that.
    button->gameObject()->SetActive(true);
    button->Setup(answer);
  }
  // Buttons the stage before showed beyond this stage's answers go: a tapped one would
  // stay on screen, cut off by the row and deaf to taps.
  for (int i = length; i < poolSize; ++i)
    if (ButtonAnswer* button = _lstButtonsChoice[static_cast<size_t>(i)].Get()) button->gameObject()->SetActive(false);
}

void ButtonsAnswerContainer::ButtonAnswerClickedListener(const engine::Payload& data) {
  ButtonAnswer* tapped = data.As<ButtonAnswer>();
  if (!tapped) return;
  // Remembered here because the result arrives on another channel, whose payload is not read.
  _buttonAnswerClicked = engine::Ref<ButtonAnswer>(tapped);
  HideButtonsAnswer(tapped);
  // The tapped button is included, so it stays on screen but takes no second tap, and a video
  // still awaited by a pooled button is dropped.
  for (auto& button : _lstButtonsChoice)
    if (button) button->RemoveAnswerClicked();
}

// Works on the last tapped button and leaves it remembered; with no button remembered, a result
// does nothing.
void ButtonsAnswerContainer::ResultAnswerListener(const engine::Payload& /*data*/) {
  ButtonAnswer* tapped = _buttonAnswerClicked.Get();
  if (!tapped) return;
  if (tapped->_buttonChoiceData.IsCorrectAnswer)
    tapped->_onCorrectEvent.Invoke();
  else
    tapped->_onWrongEvent.Invoke();
}

void ButtonsAnswerContainer::HintButtonChoiceListener(const engine::Payload& /*data*/) { Hint(); }

void ButtonsAnswerContainer::ReplayLevelListener(const engine::Payload& /*data*/) { HideButtonsAnswer(nullptr); }

// Finds one scale at which buttons, gaps and padding fit the holder in both directions. Needs a
// length of at least 1 and a measured button. With a 1000 x 200 holder, 300 x 180 buttons, spacing
// 20 and padding 10 + 10, four buttons give (1000 - (60 + 20)) / 1200, about 0.77, against 200 /
// 180, about 1.11, in height, so 0.77 is used. Three give about 1.04: the scale is not held to 1,
// so buttons can grow.
float ButtonsAnswerContainer::CalculatorScaleButtonChoice(int length) const {
  float spacing = 0;
  int paddingLeft = 0;
  int paddingRight = 0;
  if (_layoutGroup) {
    spacing = _layoutGroup->spacing();
    paddingLeft = _layoutGroup->padding().left;
    paddingRight = _layoutGroup->padding().right;
  }
  const float n = static_cast<float>(length);
  const float widthScale =
      (_widthButtonsChoiceHolder - (spacing * (n - 1) + static_cast<float>(paddingRight + paddingLeft))) /
      (_widthButtonChoice * n);
  const float heightScale = _heightButtonsChoiceHolder / _heightButtonChoice;
  return widthScale < heightScale ? widthScale : heightScale;
}

void ButtonsAnswerContainer::HideButtonsAnswer(ButtonAnswer* buttonAnswerSkip) {
  for (auto& button : _lstButtonsChoice) {
    ButtonAnswer* b = button.Get();
    if (!b || (buttonAnswerSkip && b == buttonAnswerSkip)) continue;
    b->gameObject()->SetActive(false);
  }
}

void ButtonsAnswerContainer::Hint() {
  const int count = _arrButtonsChoiceData ? static_cast<int>(_arrButtonsChoiceData->size()) : 0;
  GameLogger::Log("Hint Active ", count);
  if (!_arrButtonsChoiceData) return;
  const auto& answers = *_arrButtonsChoiceData;
  // Takes the first correct answer; its place in the list is also the place of its button, as the
  // show step pairs them by index.
  const auto correct =
      std::find_if(answers.begin(), answers.end(), [](const ButtonAnswerData& a) { return a.IsCorrectAnswer; });
  if (correct == answers.end()) return;
  const int index = static_cast<int>(correct - answers.begin());
  // The correct answer can be among the surplus: with a pool of 4 and the correct one fifth, index
  // 4 is out of range and is logged instead.
  if (index < static_cast<int>(_lstButtonsChoice.size())) {
    if (ButtonAnswer* button = _lstButtonsChoice[static_cast<size_t>(index)].Get()) button->HintVisible(true);
    return;
  }
  GameLogger::LogError("Out Range Button Answer  ", index);
}
