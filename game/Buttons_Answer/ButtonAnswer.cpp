/*
 * Takes a tap on one answer and announces it, or first asks for a rewarded video when the ad face
 * is on. Setup has to run for a new answer, since it stores the answer and attaches the tap
 * handler. OnAnswerClicked then either starts waiting for the video or runs the answer's response
 * and raises the clicked channel with this button as payload. OnRewardAdsWatched ends the wait by
 * sending the same tap through again.
 */
#include "game/Buttons_Answer/ButtonAnswer.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "game/Events/GameEventUtility.h"

void ButtonAnswer::Register(engine::Registry& r) {
  r.Add<ButtonAnswer, ZK_Auto_Inject_Components::AutoInjectComponents>("ButtonAnswer")
      .Field("_onButtonAnswerClickedEvent", &ButtonAnswer::_onButtonAnswerClickedEvent)
      .Field("_onSecondChanceClickedEvent", &ButtonAnswer::_onSecondChanceClickedEvent)
      .Field("_icon", &ButtonAnswer::_icon)
      .Field("_normalHolder", &ButtonAnswer::_normalHolder)
      .Field("_adsHolder", &ButtonAnswer::_adsHolder)
      .Field("_handButtonChoice", &ButtonAnswer::_handButtonChoice)
      .Field("_buttonClicked", &ButtonAnswer::_buttonClicked)
      .Field("_isSelected", &ButtonAnswer::_isSelected)
      .Field("_buttonChoiceData", &ButtonAnswer::_buttonChoiceData)
      .Field("_onReturnDefaultEvent", &ButtonAnswer::_onReturnDefaultEvent)
      .Field("_onCorrectEvent", &ButtonAnswer::_onCorrectEvent)
      .Field("_onWrongEvent", &ButtonAnswer::_onWrongEvent)
      .Field("_onUnSelectedEvent", &ButtonAnswer::_onUnSelectedEvent)
      .Field("_onSetupEvent", &ButtonAnswer::_onSetupEvent)
      .Field("_onDisableEvent", &ButtonAnswer::_onDisableEvent)
      .Field("_onWatchRewardAdsEvent", &ButtonAnswer::_onWatchRewardAdsEvent)
      .Method("SetButtonStatus", &ButtonAnswer::SetButtonStatus)
      .Method("OnAnswerClicked", &ButtonAnswer::OnAnswerClicked)
      .Method("OnRewardAdsWatched", &ButtonAnswer::OnRewardAdsWatched)
      .Method("HintVisible", &ButtonAnswer::HintVisible)
      .Method("RemoveAnswerClicked", &ButtonAnswer::RemoveAnswerClicked)
      .Method("ResultAnswer", &ButtonAnswer::ResultAnswer);
}

void ButtonAnswer::OnEnable() {
  ReturnDefault();
  ZK_GameEvent::GameEventUtility::SubscribeEvent(
      this, _onSecondChanceClickedEvent, _secondChanceClickedEvent,
      [this](const engine::Payload& data) { SecondChanceClickedListener(data); });
}

void ButtonAnswer::OnDisable() {
  _isWaitingRewardAds = false;
  if (_onSecondChanceClickedEvent) _onSecondChanceClickedEvent->Unsubscribe(_secondChanceClickedEvent);
  _onDisableEvent.Invoke();
}

// Also sets the flag that OnAnswerClicked tests, so the face and the effect of a tap change
// together.
void ButtonAnswer::SetButtonStatus(bool isWatchAds) {
  _isWatchRewardAds = isWatchAds;
  if (_adsHolder) _adsHolder->gameObject()->SetActive(false);
  if (_normalHolder) _normalHolder->gameObject()->SetActive(true);
  if (!isWatchAds) return;
  if (_adsHolder) _adsHolder->gameObject()->SetActive(true);
  if (_normalHolder) _normalHolder->gameObject()->SetActive(false);
}

void ButtonAnswer::Setup(const ButtonAnswerData& buttonChoiceData) {
  _buttonChoiceData = buttonChoiceData;
  // Clears the handler of the setup before; without this a reused button would collect handlers
  // and answer twice per tap after its second setup.
  RemoveAnswerClicked();
  _isSelected = false;
  _isWaitingRewardAds = false;
  if (_buttonClicked) _buttonClicked->onClick().AddListener([this] { OnAnswerClicked(); });
  if (_icon) _icon->SetSprite(_buttonChoiceData.Icon.Get());
  _onSetupEvent.Invoke();
}

void ButtonAnswer::OnAnswerClicked() {
  if (_isWatchRewardAds && _onWatchRewardAdsEvent.BindingCount() + _onWatchRewardAdsEvent.ListenerCount() > 0) {
    // Tapped again while no video could play: ask again.
    _isWaitingRewardAds = true;
    // The wait is already marked, so a callback that calls OnRewardAdsWatched at once is not
    // turned away.
    _onWatchRewardAdsEvent.Invoke();
    return;
  }
  _isSelected = true;
  _buttonChoiceData.Response.Invoke();
  if (_onButtonAnswerClickedEvent) _onButtonAnswerClickedEvent->Raise(engine::Payload(this));
  _isWatchRewardAds = false;
  HintVisible(false);
}

void ButtonAnswer::OnRewardAdsWatched() {
  if (!_isWaitingRewardAds) return;
  // Cleared first, so one request yields one answer even if the video is reported twice.
  _isWaitingRewardAds = false;
  // Must come before OnAnswerClicked: with the ad flag still set, that call could ask for another
  // video instead of answering.
  SetButtonStatus(false);
  OnAnswerClicked();
}

void ButtonAnswer::HintVisible(bool visible) {
  if (_handButtonChoice) _handButtonChoice->gameObject()->SetActive(visible);
}

void ButtonAnswer::RemoveAnswerClicked() {
  // No answer is taken any more: a video still to come reveals nothing.
  _isWaitingRewardAds = false;
  if (_buttonClicked) _buttonClicked->onClick().RemoveAllListeners();
}

// Judges by the copy made in Setup; calling it twice runs the callbacks twice.
void ButtonAnswer::ResultAnswer() {
  if (_buttonChoiceData.IsCorrectAnswer)
    _onCorrectEvent.Invoke();
  else
    _onWrongEvent.Invoke();
}

// Runs on enable and on a second chance. It makes the control interactable again but attaches no
// tap handler; that is left to Setup.
void ButtonAnswer::ReturnDefault() {
  if (_buttonClicked) _buttonClicked->SetInteractable(true);
  _onReturnDefaultEvent.Invoke();
}

void ButtonAnswer::SecondChanceClickedListener(const engine::Payload& /*data*/) { ReturnDefault(); }
