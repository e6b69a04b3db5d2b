#pragma once
// Runs an authored callback list when a channel is raised, optionally after a delay.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "game/Events/GameEventSO.h"

namespace ZK_GameEvent {

class GameEventSOListener : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void OnDisable() override;
  void Raise(const engine::Payload& data);
  void In_GameEventListener_Raise();

  engine::Ref<GameEventSO> onGameEvent;
  float delayedRaise = 0;
  engine::CallbackList<engine::Payload> response;
  GameEventDataPtr gameEventData = NewGameEventData();

 private:
  engine::Routine DelayedRaise(engine::Payload data);
};

}  // namespace ZK_GameEvent
