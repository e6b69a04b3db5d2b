#pragma once
// A channel handler: holds any callable taking the raise's data. Unlike a plain function
// wrapper it never moves or destroys a callable while a raise may be running it: a
// handler replaced during a raise (its owner re-subscribing from inside its own call)
// keeps the old callable where it is until the outermost raise ends. Calling it is one
// load and an indirect call; an empty handler calls a no-op, so a raise need not test.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Payload.h"

namespace ZK_GameEvent {

class GameEventHandler {
 public:
  GameEventHandler() noexcept = default;
  GameEventHandler(std::nullptr_t) noexcept {}
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, GameEventHandler> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<std::decay_t<F>&, const engine::Payload&>>>
  GameEventHandler(F&& f) {
    Emplace<std::decay_t<F>>(std::forward<F>(f));
  }
  // Moving takes the callable along: never move a handler out while it runs.
  GameEventHandler(GameEventHandler&& other) noexcept { Take(other); }
  // Assignment is the safe replacement: the callable it replaces may be running.
  GameEventHandler& operator=(GameEventHandler&& other);
  GameEventHandler& operator=(std::nullptr_t) { return *this = GameEventHandler(); }
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, GameEventHandler> &&
                                              !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                              std::is_invocable_v<std::decay_t<F>&, const engine::Payload&>>>
  GameEventHandler& operator=(F&& f) {
    return *this = GameEventHandler(std::forward<F>(f));
  }
  GameEventHandler(const GameEventHandler&) = delete;
  GameEventHandler& operator=(const GameEventHandler&) = delete;
  ~GameEventHandler();

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  void operator()(const engine::Payload& data) const { invoke_(*this, data); }

 private:
  friend class RaiseScope;
  // Takes the handler, not the callable: an inline callable sits at a fixed place in it.
  using Invoke = void (*)(const GameEventHandler& handler, const engine::Payload& data);
  struct Ops {
    void (*destroy)(void* callable);         // ends a callable held inline
    void (*remove)(void* callable);          // ends and frees a callable on the heap
    void (*relocate)(void* to, void* from);  // moves an inline callable and ends the source
    void* (*toHeap)(void* from);             // the same, to a new heap callable
    Invoke onHeap;
  };
  static constexpr std::size_t kInline = 3 * sizeof(void*);

  template <class F>
  static constexpr bool kFitsInline = sizeof(F) <= kInline && alignof(F) <= alignof(std::max_align_t) &&
                                      std::is_nothrow_move_constructible_v<F>;

  template <class F>
  static void CallInline(const GameEventHandler& h, const engine::Payload& data) {
    (*std::launder(reinterpret_cast<F*>(const_cast<unsigned char*>(h.inline_))))(data);
  }
  template <class F>
  static void CallOnHeap(const GameEventHandler& h, const engine::Payload& data) {
    (*static_cast<F*>(h.heap_))(data);
  }

  template <class F>
  static constexpr Ops kOps = {
      [](void* c) { static_cast<F*>(c)->~F(); },
      [](void* c) { delete static_cast<F*>(c); },
      [](void* to, void* from) {
        ::new (to) F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
      },
      [](void* from) -> void* {
        void* c = new F(std::move(*static_cast<F*>(from)));
        static_cast<F*>(from)->~F();
        return c;
      },
      &CallOnHeap<F>,
  };

  template <class F, class A>
  void Emplace(A&& a) {
    if constexpr (kFitsInline<F>) {
      ::new (static_cast<void*>(inline_)) F(std::forward<A>(a));
      invoke_ = &CallInline<F>;
    } else {
      heap_ = new F(std::forward<A>(a));
      invoke_ = &CallOnHeap<F>;
    }
    ops_ = &kOps<F>;
  }
  static void Nothing(const GameEventHandler&, const engine::Payload&) {}

  // Takes `other`'s callable into this empty handler.
  void Take(GameEventHandler& other) noexcept;
  // Lets go of the callable: ended now, or kept until the outermost raise ends.
  void Retire();
  void EndStale() noexcept;
  // Ends the callable `ops` describes, on `heap` or else inline, at once.
  void EndNow(const Ops* ops, void* heap) noexcept;

  Invoke invoke_ = &Nothing;
  const Ops* ops_ = nullptr;  // null: empty
  void* heap_ = nullptr;      // the callable when it is not inline
  // A callable replaced during a raise still sits in the inline storage.
  const Ops* staleOps_ = nullptr;
  alignas(std::max_align_t) unsigned char inline_[kInline];
};

}  // namespace ZK_GameEvent
