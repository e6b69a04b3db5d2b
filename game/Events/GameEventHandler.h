#pragma once
// A channel handler: a std::function taking the raise's data. Replacing or ending it while
// a raise runs (its owner re-subscribing from inside its own call) hands the function to
// the raise's scope, which ends it when the outermost raise returns: the call in progress
// keeps its state. An empty handler calls nothing.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Payload.h"

namespace ZK_GameEvent {

class GameEventHandler {
 public:
  using Function = std::function<void(const engine::Payload&)>;

  GameEventHandler() noexcept = default;
  GameEventHandler(std::nullptr_t) noexcept {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, GameEventHandler> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<std::decay_t<F>&, const engine::Payload&>>>
  GameEventHandler(F&& f) {
    Function fn(std::forward<F>(f));
    if (fn) fn_ = std::make_shared<Function>(std::move(fn));
  }
  GameEventHandler(GameEventHandler&& other) noexcept = default;
  GameEventHandler& operator=(GameEventHandler&& other);
  GameEventHandler(const GameEventHandler&) = delete;
  GameEventHandler& operator=(const GameEventHandler&) = delete;
  ~GameEventHandler() { Retire(); }

  explicit operator bool() const noexcept { return fn_ != nullptr; }
  void operator()(const engine::Payload& data) const {
    if (fn_) (*fn_)(data);
  }

 private:
  // Lets go of the function: ended now, or kept until the outermost raise ends.
  void Retire() noexcept;

  std::shared_ptr<Function> fn_;
};

}  // namespace ZK_GameEvent
