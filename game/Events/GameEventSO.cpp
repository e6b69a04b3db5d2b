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

void GameEventSO::ReleaseDropped() {
  // Moved out first: a record's destruction may raise this channel again.
  auto gone = std::move(dropped_);
  dropped_.clear();
}

void GameEventSO::Drop(std::size_t i) {
  dropped_.push_back(std::move(listGameEvent_[i]));
  listGameEvent_.erase(listGameEvent_.begin() + static_cast<std::ptrdiff_t>(i));
}

void GameEventSO::DropAll() {
  if (raising_ > 0)
    for (auto& r : listGameEvent_) dropped_.push_back(std::move(r));
  listGameEvent_.clear();
}

}  // namespace ZK_GameEvent
