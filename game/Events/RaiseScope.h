#pragma once
// Marks a channel raise on the stack. Whatever a raise lets go of while any raise runs
// (a record leaving a list, a handler replaced mid-call) may still be running further
// up the stack, so it is kept here and ended when the outermost raise returns. Raises
// happen on the main thread only.

#include <memory>

namespace ZK_GameEvent {

class GameEventData;
class GameEventHandler;

class RaiseScope {
 public:
  RaiseScope() noexcept : nested_(running_ != 0) { running_ = 1; }
  // A nested raise leaves the flag as it is. The outermost stores a constant, on a branch:
  // storing the value read on entry would chain every raise to the one before through
  // memory. Something kept means a raise let go of something: rare, and then only the
  // outermost raise ends it.
  ~RaiseScope() {
    if (nested_) [[unlikely]]
      return;
    running_ = 0;
    if (kept_) [[unlikely]]
      EndKept();
  }
  RaiseScope(const RaiseScope&) = delete;
  RaiseScope& operator=(const RaiseScope&) = delete;

  static bool Running() noexcept { return running_ != 0; }
  static void Keep(std::shared_ptr<GameEventData> record);
  static void KeepCallable(void* callable, void (*remove)(void*));
  // `handler` still holds a replaced callable inline; it stays listed until that ends.
  static void KeepStale(GameEventHandler* handler);
  static void Forget(const GameEventHandler* handler) noexcept;

 private:
  [[gnu::noinline]] static void EndKept();

  // Words on lines of their own: a byte store beside the byte a raise loads next would
  // hold that load up on every raise.
  alignas(64) static inline int running_ = 0;
  alignas(64) static inline int kept_ = 0;
  bool nested_;
};

}  // namespace ZK_GameEvent
