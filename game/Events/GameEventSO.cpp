#include "game/Events/GameEventSO.h"

#include <algorithm>

#include "engine/reflect/Registry.h"
#include "game/Events/RaiseScope.h"

namespace ZK_GameEvent {

void GameEventSO::Register(engine::Registry& r) {
  r.Add<GameEventSO, engine::Asset>("ZK_GameEvent::GameEventSO")
      .Method("OnRaise", &GameEventSO::OnRaise)
      .Method("Clear", &GameEventSO::Clear);
}

void GameEventSO::Raise(const engine::Payload& data) {
  RaiseScope raising;
  // By index, the size read again each step: the list may grow or shrink during the pass.
  for (std::size_t i = 0; i < listGameEvent_.size();) {
    // A record whose owner is gone leaves like a marked one: its handler would call into
    // a destroyed component.
    if (listGameEvent_[i]->Leaving()) {
      Drop(i);
      continue;
    }
    // The record outlives its call even when the list lets go of it meanwhile (a reload):
    // what leaves during a raise is kept until the outermost raise returns.
    listGameEvent_[i]->Call(data);
    ++i;
  }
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

void GameEventSO::Drop(std::size_t i) {
  RaiseScope::Keep(std::move(listGameEvent_[i]));
  listGameEvent_.erase(listGameEvent_.begin() + static_cast<std::ptrdiff_t>(i));
}

void GameEventSO::DropAll() {
  if (RaiseScope::Running())
    for (auto& r : listGameEvent_) RaiseScope::Keep(std::move(r));
  listGameEvent_.clear();
}

}  // namespace ZK_GameEvent
