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
  // Inline, so a raise costs little more than calling its handlers; what happens rarely
  // (a record leaving, records let go of after the raise) is out of line.
  void Raise(const engine::Payload& data) {
    Raising raising(*this);
    // The count is read again each step: the list may grow or shrink during the pass.
    size_t i = 0;
    while (i < listGameEvent_.size()) {
      GameEventData& record = *listGameEvent_[i];
      // A record whose owner is gone leaves like a marked one: its handler would call
      // into a destroyed component.
      if (record.isRemovelistener || record.OwnerGone()) [[unlikely]] {
        Drop(i);
        continue;
      }
      if (record.action) record.Call(data);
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
  // While a raise runs, the records it may be calling must outlive the call: what the
  // list lets go of meanwhile waits in `dropped_` until the outermost raise returns.
  struct Raising {
    explicit Raising(GameEventSO& c) : channel(c) { ++channel.raising_; }
    ~Raising() {
      if (--channel.raising_ == 0 && !channel.dropped_.empty()) [[unlikely]]
        channel.ReleaseDropped();
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;
    GameEventSO& channel;
  };
  void Drop(std::size_t i);
  void DropAll();
  void ReleaseDropped();

  std::vector<GameEventDataPtr> listGameEvent_;
  std::vector<GameEventDataPtr> dropped_;
  int raising_ = 0;
};

}  // namespace ZK_GameEvent
