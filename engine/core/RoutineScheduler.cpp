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
  // stop routines, so the table is read afresh each time.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i].state) continue;
    Slot& slot = slots_[i];
    RoutineState* s = slot.state;
    if (!s->finished) {
      s->finished = true;
      slot.flags |= kFinished;
      const Routine::Handle h = slot.handle;
      slot.handle = {};
      if (h && !(slot.flags & kRunning)) h.destroy();
    }
    slots_[i].queue = kNoQueue;
    auto keep = Release(i);
  }
}

size_t RoutineScheduler::WaitingCount() const {
  return scaled_.size() + zero_.size() + real_.size() + nextFrame_.size() + endOfFrame_.size();
}

std::shared_ptr<RoutineState> RoutineScheduler::Make(Component* owner, Routine::Handle h) {
  auto state = std::make_shared<RoutineState>();
  state->scheduler = this;
  state->owner = owner;
  state->self = state;
  if (freeSlots_.empty()) {
    state->slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    state->slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[state->slot] = Slot{h, state.get(), 0, kNoQueue};
  h.promise().state = state.get();
  return state;
}

// Gives the slot back; the state lives on while anyone else holds it.
std::shared_ptr<RoutineState> RoutineScheduler::Release(std::uint32_t slot) {
  RoutineState* s = slots_[slot].state;
  slots_[slot] = Slot{};
  freeSlots_.push_back(slot);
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
  auto state = Make(owner, h);
  AddOwned(owner, state);
  RoutineHandle handle(state);
  Resume(state->slot);
  return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parent, Routine::Handle child) {
  RoutineState* ps = parent.promise().state;
  auto state = Make(ps->owner, child);
  if (ps->owner) AddOwned(ps->owner, state);
  Resume(state->slot);
  if (state->finished) return state->cancelled;  // ended at once: the parent goes on without suspending
  state->waiter = ps;
  ps->awaited = state.get();
  return true;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
  Slot& entry = slots_[slot];
  if (entry.flags & (kFinished | kCancelled)) return;
  const Routine::Handle h = entry.handle;
  h.promise().request = RoutineWait::None;
  entry.flags |= kRunning;
  h.resume();
  // The table may have grown meanwhile: index it again.
  Slot& after = slots_[slot];
  after.flags &= static_cast<std::uint8_t>(~kRunning);
  if (h.done() || (after.flags & kCancelled))
    Finish(slot);
  else if (h.promise().request != RoutineWait::None)
    Enqueue(slot, h);
}

void RoutineScheduler::PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake) {
  slots_[slot].queue = q;
  heap.push_back(Entry{wake, seq_++, slot, currentFrame});
  std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
}

void RoutineScheduler::PushList(std::vector<Entry>& list, Queue q, std::uint32_t slot, double wake) {
  slots_[slot].queue = q;
  list.push_back(Entry{wake, seq_++, slot, currentFrame});
}

void RoutineScheduler::Enqueue(std::uint32_t slot, Routine::Handle h) {
  const auto& p = h.promise();
  switch (p.request) {
    case RoutineWait::Scaled: {
      // Scaled time never runs backwards, so a wait that ends now is due next frame.
      const double wake = scaledNow + p.seconds;
      if (wake == scaledNow)
        PushList(zero_, kScaledZero, slot, wake);
      else
        PushHeap(scaled_, kScaledHeap, slot, wake);
      break;
    }
    case RoutineWait::Realtime: PushHeap(real_, kRealHeap, slot, realNow + p.seconds); break;
    case RoutineWait::EndOfFrame: PushList(endOfFrame_, kEndOfFrame, slot, 0); break;
    case RoutineWait::NextFrame: PushList(nextFrame_, kNextFrame, slot, 0); break;
    case RoutineWait::None: break;
  }
}

// One queue entry comes due: the routine resumes, or, when it ended meanwhile, the
// scheduler lets go of it.
void RoutineScheduler::Dispatch(const Entry& e) {
  Slot& slot = slots_[e.slot];
  const Queue q = static_cast<Queue>(slot.queue);
  if (q == kNoQueue) return;
  slot.queue = kNoQueue;
  if (slot.flags & kFinished) {
    if (stale_[q] > 0) --stale_[q];
    auto keep = Release(e.slot);
    return;
  }
  Resume(e.slot);
}

void RoutineScheduler::StopOne(RoutineState* s) {
  if (!s || s->finished) return;
  Slot& slot = slots_[s->slot];
  slot.flags |= kCancelled;
  if (!(slot.flags & kRunning)) Finish(s->slot);  // a running routine is ended when it next suspends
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

void RoutineScheduler::Finish(std::uint32_t index) {
  Slot& slot = slots_[index];
  RoutineState* s = slot.state;
  if (s->finished) return;
  s->finished = true;
  slot.flags |= kFinished;
  const bool cancelled = slot.flags & kCancelled;
  s->cancelled = cancelled;
  if (RoutineState* child = s->awaited) {
    child->waiter = nullptr;
    s->awaited = nullptr;
  }
  RoutineState* waiter = s->waiter;
  s->waiter = nullptr;
  if (waiter) waiter->awaited = nullptr;
  const Routine::Handle h = slot.handle;
  slot.handle = {};
  // Still queued: the entry lets go when it comes due or the heap is purged.
  std::shared_ptr<RoutineState> keep;
  if (slot.queue == kNoQueue)
    keep = Release(index);
  else
    ++stale_[slot.queue];
  if (h) h.destroy();
  if (!cancelled && waiter) Resume(waiter->slot);
}

void RoutineScheduler::PurgeStale(Queue q, std::vector<Entry>& heap) {
  if (stale_[q] < kPurgeFloor || stale_[q] * 2 < heap.size()) return;
  std::vector<std::shared_ptr<RoutineState>> gone;  // released after the heap is whole again
  gone.reserve(stale_[q]);
  std::erase_if(heap, [&](const Entry& e) {
    Slot& slot = slots_[e.slot];
    if (!(slot.flags & kFinished) || slot.queue != q) return false;
    slot.queue = kNoQueue;
    gone.push_back(Release(e.slot));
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
