/*
 * Keeps a channel's records in two parallel lists, shared pointers for ownership and bare ones for
 * the raise loop, plus their count; all three must change together.
 */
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
  // Unmarking comes before the duplicate test, so a record subscribed again before the next raise
  // keeps its place and is called once.
  gameEventData->isRemovelistener = false;
  if (std::find(listGameEvent_.begin(), listGameEvent_.end(), gameEventData) != listGameEvent_.end()) return;
  pass_.push_back(gameEventData.get());
  try {
    listGameEvent_.push_back(gameEventData);
  } catch (...) {
    // Undoes the first push so both lists stay the same length.
    pass_.pop_back();
    throw;
  }
  count_ = pass_.size();
}

void GameEventSO::Unsubscribe(const GameEventDataPtr& gameEventData) {
  if (gameEventData) gameEventData->isRemovelistener = true;
}

// The next record moves to index i, so Raise does not advance after this.
void GameEventSO::Drop(std::size_t i) {
  RaiseScope::Keep(std::move(listGameEvent_[i]));
  listGameEvent_.erase(listGameEvent_.begin() + static_cast<std::ptrdiff_t>(i));
  pass_.erase(pass_.begin() + static_cast<std::ptrdiff_t>(i));
  count_ = pass_.size();
}

void GameEventSO::DropAll() {
  if (RaiseScope::Running())
    for (auto& r : listGameEvent_) RaiseScope::Keep(std::move(r));
  listGameEvent_.clear();
  pass_.clear();
  count_ = 0;
}

}  // namespace ZK_GameEvent
