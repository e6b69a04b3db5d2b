/*
 * Replaces or ends a handler's function without destroying it under a call in progress.
 */
#include "game/Events/GameEventHandler.h"

#include "game/Events/RaiseScope.h"

namespace ZK_GameEvent {

GameEventHandler& GameEventHandler::operator=(GameEventHandler&& other) {
  if (this == &other) return *this;
  // Taken first, since Retire may run destructors that reach other.
  std::shared_ptr<Function> incoming = std::move(other.fn_);
  Retire();
  fn_ = std::move(incoming);
  return *this;
}

void GameEventHandler::Retire() noexcept {
  if (fn_ && RaiseScope::Running()) RaiseScope::Keep(std::move(fn_));
  fn_.reset();
}

}  // namespace ZK_GameEvent
