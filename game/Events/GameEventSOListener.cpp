/*
 * Answers a channel's raise, or a direct call, by running the authored response from a routine,
 * after a delay when one is set.
 */
#include "game/Events/GameEventSOListener.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace ZK_GameEvent {

void GameEventSOListener::Register(engine::Registry& r) {
  r.Add<GameEventSOListener, engine::Component>("ZK_GameEvent::GameEventSOListener")
      .Field("onGameEvent", &GameEventSOListener::onGameEvent)
      .Field("delayedRaise", &GameEventSOListener::delayedRaise)
      .Field("response", &GameEventSOListener::response)
      .Method("In_GameEventListener_Raise", &GameEventSOListener::In_GameEventListener_Raise);
}

void GameEventSOListener::OnEnable() {
  if (!onGameEvent) return;
  gameEventData->listener = gameObject()->name();
  gameEventData->SetOwner(this);
  gameEventData->SetAction([this](const engine::Payload& data) { Raise(data); });
  onGameEvent->Subscribe(gameEventData);
}

void GameEventSOListener::OnDisable() {
  // Same effect as Unsubscribe: the mark makes the channel skip the record, and Subscribe clears
  // it on the next enable.
  if (onGameEvent) gameEventData->isRemovelistener = true;
}

void GameEventSOListener::Raise(const engine::Payload& data) { StartRoutine(DelayedRaise(data)); }

void GameEventSOListener::In_GameEventListener_Raise() { StartRoutine(DelayedRaise(engine::Payload())); }

// The payload is taken by value because the routine may outlive the raise, whose reference could
// dangle after the wait. Each raise starts its own routine, so several can be waiting at once.
engine::Routine GameEventSOListener::DelayedRaise(engine::Payload data) {
  if (delayedRaise > 0) co_await engine::WaitForSeconds{delayedRaise};
  response.Invoke(data);
}

}  // namespace ZK_GameEvent
