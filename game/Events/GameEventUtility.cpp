/*
 * Fills in a component's reusable record and puts it on a channel.
 */
#include "game/Events/GameEventUtility.h"

#include "engine/core/GameObject.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_GameEvent {

void GameEventUtility::SubscribeEvent(engine::Component* behaviour, const engine::Ref<GameEventSO>& onGameEvent,
                                      const GameEventDataPtr& gameEventData, GameEventData::GameEventHandler listener) {
  if (!onGameEvent) {
    GameLogger::LogError("onGameEvent Not Found ");
    return;
  }
  gameEventData->listener = behaviour->gameObject()->name();
  // Set before Subscribe, so the record is complete once listed; subscribing again replaces the
  // handler without adding a second entry.
  gameEventData->SetOwner(behaviour);
  gameEventData->SetAction(std::move(listener));
  onGameEvent->Subscribe(gameEventData);
}

}  // namespace ZK_GameEvent
