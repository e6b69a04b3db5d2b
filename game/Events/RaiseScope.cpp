#include "game/Events/RaiseScope.h"

#include <algorithm>
#include <vector>

#include "game/Events/GameEventData.h"
#include "game/Events/GameEventHandler.h"

namespace ZK_GameEvent {

namespace {

struct KeptCallable {
  void* callable;
  void (*remove)(void*);
};

// Kept for the life of the process: their capacity is reused by later raises.
std::vector<std::shared_ptr<GameEventData>>& KeptRecords() {
  static std::vector<std::shared_ptr<GameEventData>> v;
  return v;
}
std::vector<KeptCallable>& KeptCallables() {
  static std::vector<KeptCallable> v;
  return v;
}
std::vector<GameEventHandler*>& StaleHandlers() {
  static std::vector<GameEventHandler*> v;
  return v;
}

}  // namespace

void RaiseScope::Keep(std::shared_ptr<GameEventData> record) {
  KeptRecords().push_back(std::move(record));
  kept_ = 1;
}

void RaiseScope::KeepCallable(void* callable, void (*remove)(void*)) {
  KeptCallables().push_back({callable, remove});
  kept_ = 1;
}

void RaiseScope::KeepStale(GameEventHandler* handler) {
  StaleHandlers().push_back(handler);
  kept_ = 1;
}

void RaiseScope::Forget(const GameEventHandler* handler) noexcept {
  auto& stale = StaleHandlers();
  auto it = std::find(stale.begin(), stale.end(), handler);
  if (it != stale.end()) stale.erase(it);
}

void RaiseScope::EndKept() {
  // One at a time, each taken off its list before it ends: ending a callable or a record
  // runs destructors that may replace handlers, destroy records or raise again.
  kept_ = 0;
  auto& stale = StaleHandlers();
  while (!stale.empty()) {
    GameEventHandler* h = stale.back();
    stale.pop_back();
    h->EndStale();
  }
  auto& callables = KeptCallables();
  while (!callables.empty()) {
    const KeptCallable c = callables.back();
    callables.pop_back();
    c.remove(c.callable);
  }
  auto& records = KeptRecords();
  while (!records.empty()) {
    auto r = std::move(records.back());
    records.pop_back();
    r.reset();
  }
}

}  // namespace ZK_GameEvent
