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
  struct Raising {
    GameEventSO& channel;
    ~Raising() {
      if (--channel.raising_ > 0 || channel.dropped_.empty()) return;
      auto gone = std::move(channel.dropped_);
      channel.dropped_.clear();
    }
  } raising{*this};
  ++raising_;
  // The count is read again each step: the list may grow or shrink during the pass.
  size_t i = 0;
  while (i < listGameEvent_.size()) {
    GameEventData& record = *listGameEvent_[i];
    // A record whose owner is gone leaves like a marked one: its handler would call into
    // a destroyed component.
    if (record.isRemovelistener || record.OwnerGone()) {
      Drop(i);
      continue;
    }
    if (record.action) record.Call(data);
    ++i;
  }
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
