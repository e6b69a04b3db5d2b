/*
 * Puts up a line of text on a channel's event or a direct call, and takes it down after a
 * real-time wait. Both ways in go through In_Show, which starts HideLater, which ends in Hide. The
 * holder's active flag is the only record of whether the toast is up, and both callback lists
 * depend on it.
 */
#include "game/UI/GamePlay/ToastMessage.h"

#include "engine/reflect/Registry.h"
#include "game/Events/GameEventUtility.h"

void ToastMessage::Register(engine::Registry& r) {
  r.Add<ToastMessage, engine::Component>("ToastMessage")
      .Field("_onShowToastEvent", &ToastMessage::_onShowToastEvent)
      .Field("_holder", &ToastMessage::_holder)
      .Field("_messageText", &ToastMessage::_messageText)
      .Field("_message", &ToastMessage::_message)
      .Field("_showSeconds", &ToastMessage::_showSeconds)
      .Field("_onShowEvent", &ToastMessage::_onShowEvent)
      .Field("_onHideEvent", &ToastMessage::_onHideEvent)
      .Method("In_Show", &ToastMessage::In_Show);
}

void ToastMessage::OnEnable() {
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onShowToastEvent, _showToastEvent,
                                                 [this](const engine::Payload& d) { ShowToastListener(d); });
}

void ToastMessage::OnDisable() {
  if (_onShowToastEvent) _onShowToastEvent->Unsubscribe(_showToastEvent);
  // Routines end with the object; a toast left up would never go.
  Hide();
}

void ToastMessage::ShowToastListener(const engine::Payload& /*data*/) { In_Show(); }

void ToastMessage::In_Show() {
  if (_messageText) _messageText->SetText(_message);
  const bool wasShown = IsShown();
  if (_holder) _holder->SetActive(true);
  // Runs only on the change from hidden to shown, so extending a visible toast doesn't repeat the
  // list.
  if (!wasShown) _onShowEvent.Invoke();
  // The old wait must end first: with 2 seconds set, a second call at 1.5 would otherwise be
  // hidden 0.5 later.
  StopRoutine(_hideRoutine);
  if (gameObject()->activeInHierarchy()) _hideRoutine = StartRoutine(HideLater());
}

engine::Routine ToastMessage::HideLater() {
  co_await engine::WaitForSecondsRealtime{_showSeconds};
  Hide();
}

void ToastMessage::Hide() {
  // A missing holder counts as not shown, which also guards the dereference below.
  if (!IsShown()) return;
  _onHideEvent.Invoke();
  _holder->SetActive(false);
}
