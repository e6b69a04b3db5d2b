#include "game/Events/RaiseScope.h"

namespace ZK_GameEvent {

void RaiseScope::Keep(std::shared_ptr<const void> thing) noexcept {
  try {
    kept_.push_back(std::move(thing));
  } catch (...) {
  }
}

void RaiseScope::EndKept() {
  // One at a time, each taken off the list before it ends: ending a handler or a record
  // runs destructors that may replace handlers, destroy records or raise again.
  while (!kept_.empty()) {
    std::shared_ptr<const void> last = std::move(kept_.back());
    kept_.pop_back();
    last.reset();
  }
}

}  // namespace ZK_GameEvent
