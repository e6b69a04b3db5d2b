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
    const GameEventData& record = *listGameEvent_[i];
    // A record whose owner is gone leaves like a marked one: its handler would call into
    // a destroyed component.
    if (record.isRemovelistener || record.OwnerGone()) {
      listGameEvent_.erase(listGameEvent_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (record.action) {
      // Held for the call: a nested raise may drop the record from this list, and the
      // list may be its last owner.
      const GameEventDataPtr held = listGameEvent_[i];
      held->Call(data);
    }
    ++i;
  }
}

}  // namespace ZK_GameEvent
