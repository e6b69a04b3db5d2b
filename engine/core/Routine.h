#pragma once
// Timed routines as C++20 coroutines. A routine runs synchronously up to its first
// co_await; it belongs to the object of the component that started it.
//
//   Routine Blink(Image* img) {
//     co_await WaitForSeconds{0.5f};
//     img->SetEnabled(false);
//   }
//   StartRoutine(Blink(img));

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Coroutine.h"
#include "engine/core/RoutineFrames.h"

namespace engine {

class Component;
class RoutineScheduler;

// What a routine asked for when it last suspended; None: it awaits a child. A scaled wait
// of no time is told apart where it is asked for, where the time is most often a constant.
enum class RoutineWait : std::uint8_t { None, NoTime, Scaled, Realtime, EndOfFrame, NextFrame, Ended };

class Routine;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct WaitForEndOfFrame;
struct NextFrame;
// What a routine may await: the scheduler's waits and child routines. Each says what it
// waits for as it suspends, so the scheduler never reads a request left from before.
template <class T>
concept RoutineAwaitable = std::same_as<T, WaitForSeconds> || std::same_as<T, WaitForSecondsRealtime> ||
    std::same_as<T, WaitForEndOfFrame> || std::same_as<T, NextFrame> || std::same_as<T, Routine>;

class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;  // its place in the scheduler's table while it lives
    // In the frame, which a resume touches anyway, so a wait costs no other memory.
    RoutineWait request = RoutineWait::None;
    float seconds = 0;
    // Frames come from the routine frame cache; see RoutineFrames.
    static void* operator new(std::size_t size) { return RoutineFrames::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { RoutineFrames::Release(p, size); }
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    template <class A>
    requires RoutineAwaitable<std::remove_cvref_t<A>> A && await_transform(A&& awaited)
    noexcept { return std::forward<A>(awaited); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    // Ending is told like a wait, so a resume reads one field to learn what comes next.
    struct Ending {
      bool await_ready() const noexcept { return false; }
      void await_suspend(coro::coroutine_handle<promise_type> h) const noexcept {
        h.promise().request = RoutineWait::Ended;
      }
      void await_resume() const noexcept {}
    };
    Ending final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine frame to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // `co_await Child()` starts the child on the same component and resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  Handle handle_;
};

// Awaiting one of these only notes what the routine asks for; the scheduler queues it
// once the routine has suspended, so a wait costs no call out of the routine.
struct WaitForSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline constexpr std::uint32_t kNoRoutineSlot = ~std::uint32_t{0};

// Names one started routine: its slot in the scheduler's table and the number of its
// start, so a slot taken again by another routine names that one only.
struct RoutineId {
  std::uint32_t slot = kNoRoutineSlot;
  std::uint32_t generation = 0;
};

// The routines a component started that still run: the scheduler's list of them, one
// array in start order, so stopping them all streams through it. None while none runs.
struct OwnedRoutines {
  std::uint32_t list = kNoRoutineSlot;
  bool empty() const { return list == kNoRoutineSlot; }
};

// What handles keep hold of: it outlives the scheduler, which clears it when it goes, so
// a handle kept after the world has gone answers without touching freed memory. Routines
// live on the main thread only, so its count is a plain one.
struct RoutineAnchor {
  RoutineScheduler* scheduler = nullptr;
  std::uint32_t refs = 1;
};

inline void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (seconds == 0) {
    h.promise().request = RoutineWait::NoTime;
  } else {
    h.promise().request = RoutineWait::Scaled;
    h.promise().seconds = seconds;
  }
}
inline void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  h.promise().request = RoutineWait::Realtime;
  h.promise().seconds = seconds;
}
inline void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().request = RoutineWait::EndOfFrame;
}
inline void NextFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().request = RoutineWait::NextFrame; }

// Refers to a started routine; safe to keep after the routine, its owner or the world
// has gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineAnchor* anchor, RoutineId id) : anchor_(anchor), id_(id) {
    if (anchor_) ++anchor_->refs;
  }
  RoutineHandle(const RoutineHandle& o) : RoutineHandle(o.anchor_, o.id_) {}
  RoutineHandle(RoutineHandle&& o) noexcept : anchor_(o.anchor_), id_(o.id_) { o.anchor_ = nullptr; }
  RoutineHandle& operator=(RoutineHandle o) noexcept {
    std::swap(anchor_, o.anchor_);
    std::swap(id_, o.id_);
    return *this;
  }
  ~RoutineHandle() {
    if (anchor_ && --anchor_->refs == 0) delete anchor_;
  }

  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  // The scheduler it was started on while that lives, else null.
  RoutineScheduler* scheduler() const { return anchor_ ? anchor_->scheduler : nullptr; }
  RoutineId id() const { return id_; }

 private:
  RoutineAnchor* anchor_ = nullptr;
  RoutineId id_;
};

}  // namespace engine
