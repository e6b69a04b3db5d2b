#pragma once
// Marks a channel raise on the stack. Whatever a raise lets go of while any raise runs
// (a record leaving a list, a handler replaced mid-call) may still be running further
// up the stack, so it is kept here and ended when the outermost raise returns. Raises
// happen on the main thread only.

#include <memory>
#include <vector>

namespace ZK_GameEvent {

class RaiseScope {
 public:
  RaiseScope() noexcept { ++depth_; }
  ~RaiseScope() {
    if (--depth_ == 0 && !kept_.empty()) EndKept();
  }
  RaiseScope(const RaiseScope&) = delete;
  RaiseScope& operator=(const RaiseScope&) = delete;

  static bool Running() noexcept { return depth_ != 0; }
  // Keeps `thing` alive until the outermost raise returns. Never throws: a handler is let
  // go of in destructors, and when the list cannot grow it is ended at once (the raise
  // that would have kept it was running out of memory anyway).
  static void Keep(std::shared_ptr<const void> thing) noexcept;

 private:
  static void EndKept();

  static inline int depth_ = 0;
  static inline std::vector<std::shared_ptr<const void>> kept_;
};

}  // namespace ZK_GameEvent
