#include "game/Events/GameEventSO.h"

#include <algorithm>

#include "engine/reflect/Registry.h"

namespace ZK_GameEvent {

void GameEventSO::Register(engine::Registry& r) {
  r.Add<GameEventSO, engine::Asset>("ZK_GameEvent::GameEventSO")
      .Method("OnRaise", &GameEventSO::OnRaise)
      .Method("Clear", &GameEventSO::Clear);
}

void GameEventSO::Subscribe(const GameEventDataPtr& gameEventData) {
  if (!gameEventData) return;
  gameEventData->isRemovelistener = false;
  if (std::find(listGameEvent_.begin(), listGameEvent_.end(), gameEventData) != listGameEvent_.end()) return;
  listGameEvent_.push_back(gameEventData);
}

void GameEventSO::Unsubscribe(const GameEventDataPtr& gameEventData) {
  if (gameEventData) gameEventData->isRemovelistener = true;
}

void GameEventSO::Raise(const engine::Payload& data) {
  // The count is read again each step: the list may grow or shrink during the pass.
  size_t i = 0;
  while (i < listGameEvent_.size()) {
    GameEventData* record = listGameEvent_[i].get();
    if (record->isRemovelistener) {
      listGameEvent_.erase(listGameEvent_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // The subscriber owns its record too, so the record outlives the call even if a
    // nested raise drops it from this list.
    if (record->action) record->Call(data);
    ++i;
  }
}

}  // namespace ZK_GameEvent
