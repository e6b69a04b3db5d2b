#pragma once
// An event channel: raising it calls every subscribed handler, in subscription order,
// with one optional data object. Removal is deferred to the next raise so handlers may
// unsubscribe (or subscribe) while a raise runs.

#include <cstddef>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Payload.h"
#include "game/Events/GameEventData.h"
#include "game/Events/RaiseScope.h"

namespace ZK_GameEvent {

class GameEventSO : public engine::Asset {
 public:
  static void Register(engine::Registry& r);

  void Subscribe(const GameEventDataPtr& gameEventData);
  // Only marks the record; the channel itself is not consulted.
  void Unsubscribe(const GameEventDataPtr& gameEventData);
  // Inline, so a raise costs little more than calling its handlers; a record leaving
  // is out of line. Laid out so a raise where nothing leaves takes no branch but the
  // calls and the loop's own.
  void Raise(const engine::Payload& data) {
    RaiseScope raising;
    // The count is read again each step: the list may grow or shrink during the pass.
    for (std::size_t i = 0; i < count_;) {
      const GameEventData& record = *pass_[i];
      // A record whose owner is gone leaves like a marked one: its handler would call
      // into a destroyed component.
      if (record.Leaving()) [[unlikely]] {
        Drop(i);
        continue;
      }
      record.Call(data);
      ++i;
    }
  }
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
  // The same records, bare, and their count: what a raise reads each step.
  std::vector<GameEventData*> pass_;
  std::size_t count_ = 0;
};

}  // namespace ZK_GameEvent
