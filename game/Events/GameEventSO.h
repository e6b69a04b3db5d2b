#pragma once
// An event channel: raising it calls every subscribed handler, in subscription order,
// with one optional data object. Removal is deferred to the next raise so handlers may
// unsubscribe (or subscribe) while a raise runs.

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Payload.h"
#include "game/Events/GameEventData.h"

namespace ZK_GameEvent {

class GameEventSO : public engine::Asset {
 public:
  static void Register(engine::Registry& r);

  void Subscribe(const GameEventDataPtr& gameEventData);
  // Only marks the record; the channel itself is not consulted.
  void Unsubscribe(const GameEventDataPtr& gameEventData);
  void Raise(const engine::Payload& data);
  void Raise() { Raise(engine::Payload()); }
  void OnRaise() { Raise(engine::Payload()); }
  // Kept for authored bindings; it changes nothing (the list empties on load and unload).
  void Clear() {}

  const std::vector<GameEventDataPtr>& listGameEvent() const { return listGameEvent_; }

  void OnEnable() override { listGameEvent_.clear(); }
  void OnDestroy() override { listGameEvent_.clear(); }

 private:
  std::vector<GameEventDataPtr> listGameEvent_;
};

}  // namespace ZK_GameEvent
