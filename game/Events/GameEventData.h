#pragma once
// One subscriber's record on a channel. The subscriber makes it once and reuses it; the
// channel holds it shared, so a record outlives a destroyed subscriber until the next
// raise drops it. A record that knows its owner is never called once the owner is gone.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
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

  // The object whose handler this record carries. Its handlers capture it, so once it is
  // destroyed (whatever the order of destruction, reload and raise) they must never run.
  void SetOwner(const engine::Object* owner) { owner_ = owner ? owner->Control() : nullptr; }
  bool OwnerGone() const { return owner_ && !owner_->alive; }

  // Calls the handler; a handler replaced while it runs (its owner re-subscribing from
  // inside it) takes effect once the call returns, so the running one is never destroyed.
  // A handler that throws still ends its call: a later replacement is not held back.
  void Call(const engine::Payload& data) {
    struct Running {
      GameEventData& record;
      ~Running() {
        if (--record.calling_ == 0 && record.pending_) [[unlikely]]
          record.TakePending();
      }
    };
    ++calling_;
    Running running{*this};
    action(data);
  }
  void SetAction(GameEventHandler handler) {
    if (calling_ > 0)
      pending_ = std::make_unique<GameEventHandler>(std::move(handler));
    else
      action = std::move(handler);
  }

 private:
  // Out of line: the replacement is rare, and inline it would crowd every raise.
  [[gnu::noinline]] void TakePending() {
    action = std::move(*pending_);
    pending_.reset();
  }

  std::shared_ptr<engine::ObjectControl> owner_;
  int calling_ = 0;
  std::unique_ptr<GameEventHandler> pending_;
};

using GameEventDataPtr = std::shared_ptr<GameEventData>;

inline GameEventDataPtr NewGameEventData() { return std::make_shared<GameEventData>(); }

}  // namespace ZK_GameEvent
