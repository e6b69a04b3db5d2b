#pragma once
// One subscriber's record on a channel. The subscriber makes it once and reuses it; the
// channel holds it shared, so a record outlives a destroyed subscriber until the next
// raise drops it.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Payload.h"

namespace ZK_GameEvent {

class GameEventData {
 public:
  using GameEventHandler = std::function<void(const engine::Payload& data)>;

  GameEventData() = default;
  GameEventData(std::string listener_, GameEventHandler action_)
      : listener(std::move(listener_)), action(std::move(action_)) {}

  std::string listener;
  GameEventHandler action;
  bool isRemovelistener = false;

  // Calls the handler; a handler replaced while it runs (its owner re-subscribing from
  // inside it) takes effect once the call returns, so the running one is never destroyed.
  void Call(const engine::Payload& data) {
    ++calling_;
    action(data);
    if (--calling_ == 0 && pending_) {
      action = std::move(*pending_);
      pending_.reset();
    }
  }
  void SetAction(GameEventHandler handler) {
    if (calling_ > 0)
      pending_ = std::make_unique<GameEventHandler>(std::move(handler));
    else
      action = std::move(handler);
  }

 private:
  int calling_ = 0;
  std::unique_ptr<GameEventHandler> pending_;
};

using GameEventDataPtr = std::shared_ptr<GameEventData>;

inline GameEventDataPtr NewGameEventData() { return std::make_shared<GameEventData>(); }

}  // namespace ZK_GameEvent
