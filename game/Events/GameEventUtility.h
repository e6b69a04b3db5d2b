#pragma once

#include "engine/core/Component.h"
#include "game/Events/GameEventSO.h"

namespace ZK_GameEvent {

class GameEventUtility {
 public:
  // Subscribes `listener` through the component's record; a missing channel is reported
  // (through the game logger) and nothing is subscribed.
  static void SubscribeEvent(engine::Component* behaviour, const engine::Ref<GameEventSO>& onGameEvent,
                             const GameEventDataPtr& gameEventData, GameEventData::GameEventHandler listener);
};

}  // namespace ZK_GameEvent
