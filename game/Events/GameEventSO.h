#pragma once
// An event channel: raising it calls every subscribed handler, in subscription order,
// with one optional data object. Removal is deferred to the next raise so handlers may
// unsubscribe (or subscribe) while a raise runs.

#include <cstddef>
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
  // Calls every record in list order; marked records and those whose owner is gone leave
  // the list as the pass reaches them.
  void Raise(const engine::Payload& data);
  void Raise() { Raise(engine::Payload()); }
  void OnRaise() { Raise(engine::Payload()); }
  // Kept for authored bindings; it changes nothing (the list empties on load and unload).
  void Clear() {}

  const std::vector<GameEventDataPtr>& listGameEvent() const { return listGameEvent_; }

  void OnEnable() override { DropAll(); }
  void OnDestroy() override { DropAll(); }

 private:
  // What leaves while a raise runs is kept by the raise's scope until the outermost
  // raise returns: a handler further up the stack may still be running in it.
  void Drop(std::size_t i);
  void DropAll();

  std::vector<GameEventDataPtr> listGameEvent_;
};

}  // namespace ZK_GameEvent
