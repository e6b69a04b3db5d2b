/*
 * Moves, replaces and ends callables, held inline or on the heap, while a raise may be running
 * them. Assignment first retires the old callable and then takes the new one. Retiring ends it at
 * once outside a raise; otherwise RaiseScope is given the heap callable, or this handler when the
 * callable sits inline.
 */
#include "game/Events/GameEventHandler.h"

#include "game/Events/RaiseScope.h"

namespace ZK_GameEvent {

void GameEventHandler::Take(GameEventHandler& other) noexcept {
  if (!other.ops_) return;
  invoke_ = other.invoke_;
  ops_ = other.ops_;
  if (other.heap_)
    heap_ = other.heap_;
  else
    ops_->relocate(inline_, other.inline_);
  other.invoke_ = &Nothing;
  other.ops_ = nullptr;
  other.heap_ = nullptr;
}

GameEventHandler& GameEventHandler::operator=(GameEventHandler&& other) {
  if (this == &other) return *this;
  GameEventHandler incoming(std::move(other));
  Retire();
  if (!incoming.ops_) return *this;
  if (incoming.heap_ || !staleOps_) {
    Take(incoming);
    return *this;
  }
  // The inline storage still holds the callable this one replaces.
  heap_ = incoming.ops_->toHeap(incoming.inline_);
  invoke_ = incoming.ops_->onHeap;
  ops_ = incoming.ops_;
  incoming.invoke_ = &Nothing;
  incoming.ops_ = nullptr;
  return *this;
}

void GameEventHandler::Retire() {
  if (!ops_) return;
  const Ops* const ops = ops_;
  void* const heap = heap_;
  invoke_ = &Nothing;
  ops_ = nullptr;
  heap_ = nullptr;
  if (!RaiseScope::Running()) {
    EndNow(ops, heap);
  } else if (heap) {
    RaiseScope::KeepCallable(heap, ops->remove);
  } else {
    // At most one stale callable exists: while it sits inline, a replacement goes to the heap and
    // leaves through the branch above.
    staleOps_ = ops;
    RaiseScope::KeepStale(this);
  }
}

void GameEventHandler::EndStale() noexcept {
  const Ops* const ops = staleOps_;
  staleOps_ = nullptr;
  ops->destroy(inline_);
}

GameEventHandler::~GameEventHandler() {
  if (staleOps_) {
    // The scope must drop its pointer before this handler's memory goes.
    RaiseScope::Forget(this);
    staleOps_->destroy(inline_);
  }
  if (ops_) EndNow(ops_, heap_);
}

void GameEventHandler::EndNow(const Ops* ops, void* heap) noexcept {
  if (heap)
    ops->remove(heap);
  else
    ops->destroy(inline_);
}

}  // namespace ZK_GameEvent
