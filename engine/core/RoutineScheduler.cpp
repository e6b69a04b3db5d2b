#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (state && state->scheduler) state->scheduler->ReportError("routine ended by an exception: " + what);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();  // never started
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  return ps->scheduler->StartChild(parent, child);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->scheduler->WaitScaled(s, s->scheduler->scaledNow + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->scheduler->WaitRealtime(s, s->scheduler->realNow + seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->scheduler->WaitEndOfFrame(s);
}

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  s->scheduler->WaitNextFrame(s);
}

RoutineScheduler::RoutineScheduler(std::function<void(const std::string&)> reportError)
    : reportError_(std::move(reportError)) {}

RoutineScheduler::~RoutineScheduler() {
  auto drop = [](Heap& h) {
    while (!h.empty()) {
      auto s = h.top().state;
      h.pop();
      if (s->handle && !s->running) {
        s->handle.destroy();
        s->handle = {};
        s->finished = true;
      }
    }
  };
  drop(scaled_);
  drop(real_);
  for (auto* list : {&nextFrame_, &endOfFrame_})
    for (auto& e : *list)
      if (e.state->handle && !e.state->running) {
        e.state->handle.destroy();
        e.state->handle = {};
        e.state->finished = true;
      }
}

std::shared_ptr<RoutineState> RoutineScheduler::Shared(RoutineState* s) { return s->shared_from_this(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = h;
  state->scheduler = this;
  state->owner = owner;
  h.promise().state = state.get();
  owner->routines_.push_back(state);
  RoutineHandle handle(state);
  Resume(state);
  return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
  RoutineState* ps = parent.promise().state;
  auto state = std::make_shared<RoutineState>();
  state->handle = child;
  state->scheduler = this;
  state->owner = ps->owner;
  child.promise().state = state.get();
  ps->owner->routines_.push_back(state);
  state->waiters.push_back(Shared(ps));
  ps->waitToken++;
  Resume(state);
  if (state->finished && !state->cancelled) {
    // Ended synchronously: the parent goes on without suspending.
    state->waiters.clear();
    return false;
  }
  return true;
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->finished || s->cancelled || !s->handle) return;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->cancelled) Finish(s);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
  if (s->finished) return;
  s->finished = true;
  if (s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
  if (s->owner) {
    auto& owned = s->owner->routines_;
    owned.erase(std::remove(owned.begin(), owned.end(), s), owned.end());
  }
  if (s->cancelled) return;
  auto waiters = std::move(s->waiters);
  for (auto& w : waiters) Resume(w);
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->finished) return;
  s->cancelled = true;
  if (!s->running) Finish(s);  // a running routine is ended when it next suspends
}

void RoutineScheduler::StopAll(std::vector<std::shared_ptr<RoutineState>>& owned) {
  auto copy = owned;
  for (auto& s : copy) Stop(s);
}

void RoutineScheduler::WaitScaled(RoutineState* s, double wake) {
  scaled_.push({wake, seq_++, currentFrame, Shared(s), ++s->waitToken});
}
void RoutineScheduler::WaitRealtime(RoutineState* s, double wake) {
  real_.push({wake, seq_++, currentFrame, Shared(s), ++s->waitToken});
}
void RoutineScheduler::WaitEndOfFrame(RoutineState* s) {
  endOfFrame_.push_back({0, seq_++, currentFrame, Shared(s), ++s->waitToken});
}
void RoutineScheduler::WaitNextFrame(RoutineState* s) {
  nextFrame_.push_back({0, seq_++, currentFrame, Shared(s), ++s->waitToken});
}

void RoutineScheduler::DrainList(std::vector<Entry>& list) {
  std::vector<Entry> batch;
  batch.swap(list);  // routines that wait again land in the fresh list
  for (auto& e : batch)
    if (e.token == e.state->waitToken) Resume(e.state);
}

void RoutineScheduler::DrainHeap(Heap& heap, double now) {
  std::vector<Entry> later;
  while (!heap.empty() && heap.top().wake <= now + 1e-6) {  // clock steps are not exact in binary
    Entry e = heap.top();
    heap.pop();
    if (e.frame >= currentFrame) {
      later.push_back(std::move(e));
      continue;
    }
    if (e.token == e.state->waitToken) Resume(e.state);
  }
  for (auto& e : later) heap.push(std::move(e));
}

void RoutineScheduler::ResumeFrameWaits(double scaledTime, double realTime) {
  scaledNow = scaledTime;
  realNow = realTime;
  DrainList(nextFrame_);
  DrainHeap(scaled_, scaledTime);
  DrainHeap(real_, realTime);
}

void RoutineScheduler::ResumeEndOfFrame() { DrainList(endOfFrame_); }

}  // namespace engine
