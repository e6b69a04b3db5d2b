#pragma once
// A short line on screen that goes away by itself ("No video right now, try again soon"),
// raised from a channel by whatever could not do what the player asked. It is not a popup:
// it takes no taps and no back key, so the dialog under it keeps working (a "Replay"
// button that closes the top popup must still close its own).

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"

class ToastMessage : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;

  // Shows the toast now, for `_showSeconds` from now; a second one while shown extends it.
  void In_Show();
  bool IsShown() const { return _holder && _holder->activeSelf(); }

  engine::Ref<ZK_GameEvent::GameEventSO> _onShowToastEvent;
  // The toast's panel, shown and hidden; a child, so this component keeps running.
  engine::Ref<engine::GameObject> _holder;
  engine::Ref<engine::Text> _messageText;
  std::string _message = "No video right now, try again soon";
  // Seconds of real time: a paused game must not keep the line up.
  float _showSeconds = 2.0f;
  engine::CallbackList<> _onShowEvent;
  engine::CallbackList<> _onHideEvent;

 private:
  void ShowToastListener(const engine::Payload& data);
  engine::Routine HideLater();
  void Hide();

  ZK_GameEvent::GameEventDataPtr _showToastEvent = ZK_GameEvent::NewGameEventData();
  engine::RoutineHandle _hideRoutine;
};
