#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"

namespace engine {

namespace {
// Heap order: earliest wake first, then the order the waits began.
bool Later(const auto& a, const auto& b) { return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq; }
constexpr double kClockSlack = 1e-6;  // clock steps are not exact in binary
constexpr std::size_t kPurgeFloor = 64;
}  // namespace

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

RoutineScheduler::RoutineScheduler(std::function<void(const std::string&)> reportError)
    : reportError_(std::move(reportError)) {}

RoutineScheduler::~RoutineScheduler() {
  // Frames still suspended die with the scheduler; a frame's destructors may start or
  // stop routines, so the list is read afresh each time.
  while (RoutineState* s = head_) {
    if (!s->finished) {
      s->finished = true;
      if (s->handle && !s->running) s->handle.destroy();
      s->handle = {};
    }
    auto keep = Unlink(s);
  }
}

size_t RoutineScheduler::WaitingCount() const {
  return scaled_.size() + zero_.size() + real_.size() + nextFrame_.size() + endOfFrame_.size();
}

void RoutineScheduler::Link(RoutineState* s) {
  s->prev = nullptr;
  s->next = head_;
  if (head_) head_->prev = s;
  head_ = s;
}

std::shared_ptr<RoutineState> RoutineScheduler::Unlink(RoutineState* s) {
  if (s->prev) s->prev->next = s->next;
  if (s->next) s->next->prev = s->prev;
  if (head_ == s) head_ = s->next;
  s->prev = s->next = nullptr;
  return std::move(s->self);
}

void RoutineScheduler::AddOwned(Component* owner, const std::shared_ptr<RoutineState>& state) {
  auto& owned = owner->routines_;
  // Ended routines stay listed until the list would grow, so an end costs no search.
  if (owned.size() == owned.capacity() && stopping_ == 0)
    std::erase_if(owned, [](const std::shared_ptr<RoutineState>& r) { return r->finished; });
  owned.push_back(state);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = std::make_shared<RoutineState>();
  state->handle = h;
  state->scheduler = this;
  state->owner = owner;
  state->self = state;
  h.promise().state = state.get();
  Link(state.get());
  AddOwned(owner, state);
  RoutineHandle handle(state);
  Resume(state.get());
  return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
  RoutineState* ps = parent.promise().state;
  auto state = std::make_shared<RoutineState>();
  state->handle = child;
  state->scheduler = this;
  state->owner = ps->owner;
  state->self = state;
  child.promise().state = state.get();
  Link(state.get());
  if (ps->owner) AddOwned(ps->owner, state);
  RoutineState* cs = state.get();
  Resume(cs);
  if (state->finished) return state->cancelled;  // ended at once: the parent goes on without suspending
  cs->waiter = ps;
  ps->awaited = cs;
  return true;
}

void RoutineScheduler::Resume(RoutineState* s) {
  if (s->finished || s->cancelled || !s->handle) return;
  s->request = RoutineWait::None;
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->cancelled)
    Finish(s);
  else if (s->request != RoutineWait::None)
    Enqueue(s);
}

void RoutineScheduler::Push(Queue q, RoutineState* s, double wake) {
  s->queue = q;
  s->waitToken = seq_;
  const Entry e{wake, seq_++, currentFrame, s};
  switch (q) {
    case kScaledHeap:
      scaled_.push_back(e);
      std::push_heap(scaled_.begin(), scaled_.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
      break;
    case kRealHeap:
      real_.push_back(e);
      std::push_heap(real_.begin(), real_.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
      break;
    case kScaledZero: zero_.push_back(e); break;
    case kNextFrame: nextFrame_.push_back(e); break;
    case kEndOfFrame: endOfFrame_.push_back(e); break;
    default: break;
  }
}

void RoutineScheduler::Enqueue(RoutineState* s) {
  switch (s->request) {
    case RoutineWait::Scaled: {
      // Scaled time never runs backwards, so a wait that ends now is due next frame.
      const double wake = scaledNow + s->seconds;
      Push(wake == scaledNow ? kScaledZero : kScaledHeap, s, wake);
      break;
    }
    case RoutineWait::Realtime: Push(kRealHeap, s, realNow + s->seconds); break;
    case RoutineWait::EndOfFrame: Push(kEndOfFrame, s, 0); break;
    case RoutineWait::NextFrame: Push(kNextFrame, s, 0); break;
    case RoutineWait::None: break;
  }
}

// One queue entry comes due: the routine resumes, or, when it ended meanwhile, the
// scheduler lets go of it.
void RoutineScheduler::Dispatch(const Entry& e) {
  RoutineState* s = e.state;
  if (e.seq != s->waitToken || s->queue == kNoQueue) return;
  const Queue q = static_cast<Queue>(s->queue);
  s->queue = kNoQueue;
  if (s->finished) {
    if (stale_[q] > 0) --stale_[q];
    auto keep = Unlink(s);
    return;
  }
  Resume(s);
}

void RoutineScheduler::StopOne(RoutineState* s) {
  if (!s || s->finished) return;
  s->cancelled = true;
  if (!s->running) Finish(s);  // a running routine is ended when it next suspends
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& s) {
  StopOne(s.get());
  PurgeIfStale();
}

void RoutineScheduler::StopAll(std::vector<std::shared_ptr<RoutineState>>& owned) {
  // Routines started meanwhile (by a frame's destructors) are left running, as before.
  const std::size_t n = owned.size();
  ++stopping_;
  for (std::size_t i = 0; i < n && i < owned.size(); ++i) StopOne(owned[i].get());
  --stopping_;
  if (stopping_ == 0)
    std::erase_if(owned, [](const std::shared_ptr<RoutineState>& r) { return r->finished; });
  PurgeIfStale();
}

void RoutineScheduler::Finish(RoutineState* s) {
  if (s->finished) return;
  s->finished = true;
  if (RoutineState* child = s->awaited) {
    child->waiter = nullptr;
    s->awaited = nullptr;
  }
  RoutineState* waiter = s->waiter;
  s->waiter = nullptr;
  if (waiter) waiter->awaited = nullptr;
  if (s->handle) {
    const Routine::Handle h = s->handle;
    s->handle = {};
    h.destroy();
  }
  // Still queued: the entry lets go when it comes due or the heap is purged.
  std::shared_ptr<RoutineState> keep;
  if (s->queue == kNoQueue)
    keep = Unlink(s);
  else
    ++stale_[s->queue];
  if (!s->cancelled && waiter) Resume(waiter);
}

void RoutineScheduler::PurgeStale(Queue q, std::vector<Entry>& heap) {
  if (stale_[q] < kPurgeFloor || stale_[q] * 2 < heap.size()) return;
  std::vector<std::shared_ptr<RoutineState>> gone;  // released after the heap is whole again
  gone.reserve(stale_[q]);
  std::erase_if(heap, [&](const Entry& e) {
    RoutineState* s = e.state;
    if (!s->finished || e.seq != s->waitToken || s->queue != q) return false;
    s->queue = kNoQueue;
    gone.push_back(Unlink(s));
    return true;
  });
  std::make_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
  stale_[q] = 0;
}

void RoutineScheduler::PurgeIfStale() {
  PurgeStale(kScaledHeap, scaled_);
  PurgeStale(kRealHeap, real_);
}

void RoutineScheduler::DrainList(std::vector<Entry>& list, std::vector<Entry>& spare, bool holdThisFrame) {
  spare.clear();
  spare.swap(list);  // routines that wait again land in the emptied list
  std::size_t due = spare.size();
  if (holdThisFrame) {
    while (due > 0 && spare[due - 1].frame >= currentFrame) --due;
    list.insert(list.end(), spare.begin() + static_cast<std::ptrdiff_t>(due), spare.end());
  }
  for (std::size_t i = 0; i < due; ++i) Dispatch(spare[i]);
  spare.clear();
}

void RoutineScheduler::DrainScaled(double now) {
  // The zero waits of earlier frames merge with the due part of the heap in heap order.
  std::vector<Entry>& batch = zeroSpare_;
  batch.clear();
  batch.swap(zero_);
  std::size_t due = batch.size();
  while (due > 0 && batch[due - 1].frame >= currentFrame) --due;
  zero_.insert(zero_.end(), batch.begin() + static_cast<std::ptrdiff_t>(due), batch.end());
  const auto later = [](const Entry& a, const Entry& b) { return Later(a, b); };
  later_.clear();
  std::size_t i = 0;
  for (;;) {
    const bool heapDue = !scaled_.empty() && scaled_.front().wake <= now + kClockSlack;
    if (i < due && (!heapDue || Later(scaled_.front(), batch[i]))) {
      Dispatch(batch[i++]);
      continue;
    }
    if (!heapDue) break;
    std::pop_heap(scaled_.begin(), scaled_.end(), later);
    const Entry e = scaled_.back();
    scaled_.pop_back();
    if (e.frame >= currentFrame)
      later_.push_back(e);
    else
      Dispatch(e);
  }
  for (const Entry& e : later_) {
    scaled_.push_back(e);
    std::push_heap(scaled_.begin(), scaled_.end(), later);
  }
  batch.clear();
}

void RoutineScheduler::DrainReal(double now) {
  const auto later = [](const Entry& a, const Entry& b) { return Later(a, b); };
  later_.clear();
  while (!real_.empty() && real_.front().wake <= now + kClockSlack) {
    std::pop_heap(real_.begin(), real_.end(), later);
    const Entry e = real_.back();
    real_.pop_back();
    if (e.frame >= currentFrame)
      later_.push_back(e);
    else
      Dispatch(e);
  }
  for (const Entry& e : later_) {
    real_.push_back(e);
    std::push_heap(real_.begin(), real_.end(), later);
  }
}

void RoutineScheduler::ResumeFrameWaits(double scaledTime, double realTime) {
  scaledNow = scaledTime;
  realNow = realTime;
  DrainList(nextFrame_, nextSpare_, true);
  DrainScaled(scaledTime);
  DrainReal(realTime);
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Waits begun this frame end with it: that is what waiting for the end of the frame means.
  DrainList(endOfFrame_, endSpare_, false);
}

}  // namespace engine
