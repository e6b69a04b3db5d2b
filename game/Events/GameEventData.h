#pragma once
// One subscriber's record on a channel. The subscriber makes it once and reuses it; the
// channel holds it shared, so a record outlives a destroyed subscriber until the next
// raise drops it. A record that knows its owner is never called once the owner is gone.

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/core/Payload.h"
#include "game/Events/GameEventHandler.h"

namespace ZK_GameEvent {

class GameEventData {
 public:
  using GameEventHandler = ZK_GameEvent::GameEventHandler;

  GameEventData() = default;
  GameEventData(std::string listener_, GameEventHandler action_)
      : listener(std::move(listener_)), action(std::move(action_)) {}

  std::string listener;
  // Replacing it is safe even from inside its own call: the running callable stays
  // where it is until the raise ends; later calls go to the new one.
  GameEventHandler action;
  bool isRemovelistener = false;

  // The object whose handler this record carries. Its handlers capture it, so once it is
  // destroyed (whatever the order of destruction, reload and raise) they must never run.
  void SetOwner(const engine::Object* owner) { owner_ = owner ? owner->Control() : nullptr; }
  bool OwnerGone() const { return owner_ && !owner_->alive; }
  // Whether a raise skips (and drops) this record: marked, or its owner gone.
  bool Leaving() const { return isRemovelistener || OwnerGone(); }

  // A record without handler calls nothing.
  void Call(const engine::Payload& data) const { action(data); }
  void SetAction(GameEventHandler handler) { action = std::move(handler); }

 private:
  std::shared_ptr<engine::ObjectControl> owner_;  // its alive flag; none: always called
};

using GameEventDataPtr = std::shared_ptr<GameEventData>;

inline GameEventDataPtr NewGameEventData() { return std::make_shared<GameEventData>(); }

}  // namespace ZK_GameEvent
