#pragma once
// Timed routines as C++20 coroutines. A routine runs synchronously up to its first
// co_await; it belongs to the object of the component that started it.
//
//   Routine Blink(Image* img) {
//     co_await WaitForSeconds{0.5f};
//     img->SetEnabled(false);
//   }
//   StartRoutine(Blink(img));

#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineState;

// What a routine asked for when it last suspended.
enum class RoutineWait : std::uint8_t { None, Scaled, Realtime, EndOfFrame, NextFrame };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    // In the frame, which a resume touches anyway, so a wait costs no other memory.
    RoutineWait request = RoutineWait::None;
    float seconds = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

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

struct RoutineState {
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  bool finished = false;
  bool cancelled = false;           // it ended by a stop, not by running to its end
  std::uint32_t slot = 0;           // in the scheduler's table of routines it holds
  RoutineState* waiter = nullptr;   // the routine awaiting this one as its child
  RoutineState* awaited = nullptr;  // the child this one awaits
  // The scheduler's own reference: held until the routine has ended and no queue entry
  // names it any more.
  std::shared_ptr<RoutineState> self;
};

inline void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().request = RoutineWait::Scaled;
  h.promise().seconds = seconds;
}
inline void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  h.promise().request = RoutineWait::Realtime;
  h.promise().seconds = seconds;
}
inline void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().request = RoutineWait::EndOfFrame;
}
inline void NextFrame::await_suspend(Routine::Handle h) const noexcept { h.promise().request = RoutineWait::NextFrame; }

// Refers to a started routine; safe to keep after the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
  }
  std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }
  explicit operator bool() const { return IsRunning(); }

 private:
  std::weak_ptr<RoutineState> state_;
};

}  // namespace engine
