#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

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
  if (scheduler) scheduler->ReportError("routine ended by an exception: " + what);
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
  return parent.promise().scheduler->StartChild(parent, child);
}

bool RoutineHandle::IsRunning() const {
  const RoutineScheduler* s = scheduler();
  return s && s->IsRunning(id_);
}

RoutineScheduler::RoutineScheduler(std::function<void(const std::string&)> reportError)
    : reportError_(std::move(reportError)), anchor_(new RoutineAnchor) {
  anchor_->scheduler = this;
}

RoutineScheduler::~RoutineScheduler() {
  // Frames still suspended die with the scheduler; a frame's destructors may start or
  // stop routines, so the table is read afresh each time.
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.flags & kFinished) continue;
    slot.flags |= kFinished;
    const Routine::Handle h = slot.handle;
    slot.handle = {};
    if (h && !(slot.flags & kRunning)) h.destroy();
  }
  anchor_->scheduler = nullptr;
  if (--anchor_->refs == 0) delete anchor_;
}

size_t RoutineScheduler::WaitingCount() const {
  return scaled_.size() + zero_.size() + real_.size() + nextFrame_.size() + endOfFrame_.size();
}

std::uint32_t RoutineScheduler::Make(Routine::Handle h) {
  std::uint32_t index;
  if (freeSlots_.empty()) {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    links_.emplace_back();
  } else {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[index] = Slot{h, ++starts_, kNone, kNone, 0, kNoQueue};
  h.promise().scheduler = this;
  h.promise().slot = index;
  return index;
}

// Gives the slot back. An ended routine's slot is already as a free one must be (ended,
// unlinked, its handle gone, its generation kept so that handles of the routine that had
// it say it has ended): only its queue is let go of.
void RoutineScheduler::FreeSlot(std::uint32_t slot) {
  slots_[slot].queue = kNoQueue;
  freeSlots_.push_back(slot);
}

// Resuming, queueing and dispatching are defined inline here, ahead of their callers: a
// frame's drain loop then runs a routine's resume and its next wait without a call.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(std::uint32_t slot) {
  Slot& entry = slots_[slot];
  if (entry.flags & (kFinished | kCancelled)) [[unlikely]]
    return;
  const Routine::Handle h = entry.handle;
  h.promise().request = RoutineWait::None;
  entry.flags |= kRunning;
  h.resume();
  // The table may have grown meanwhile: index it again.
  Slot& after = slots_[slot];
  after.flags &= static_cast<std::uint8_t>(~kRunning);
  if (h.done() || (after.flags & kCancelled)) [[unlikely]]
    Finish(slot);
  else if (h.promise().request != RoutineWait::None)
    Enqueue(slot, h);
}

void RoutineScheduler::PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake) {
  slots_[slot].queue = q;
  heap.push_back(Entry{wake, seq_++, slot, currentFrame});
  std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
}

[[gnu::always_inline]] inline void RoutineScheduler::PushList(std::vector<Entry>& list, Queue q, std::uint32_t slot, double wake) {
  slots_[slot].queue = q;
  list.push_back(Entry{wake, seq_++, slot, currentFrame});
}

[[gnu::always_inline]] inline void RoutineScheduler::PushFrameList(std::vector<FrameEntry>& list, Queue q,
                                                                   std::uint32_t slot) {
  slots_[slot].queue = q;
  list.push_back(FrameEntry{slot, currentFrame});
}

[[gnu::always_inline]] inline void RoutineScheduler::Enqueue(std::uint32_t slot, Routine::Handle h) {
  const auto& p = h.promise();
  switch (p.request) {
    case RoutineWait::Scaled:
      // Scaled time never runs backwards, so a wait that ends now is due next frame. The
      // usual one, of no time at all, is told without the sum.
      if (p.seconds == 0 || scaledNow + p.seconds == scaledNow) [[likely]]
        PushList(zero_, kScaledZero, slot, scaledNow);
      else
        PushHeap(scaled_, kScaledHeap, slot, scaledNow + p.seconds);
      break;
    case RoutineWait::Realtime: PushHeap(real_, kRealHeap, slot, realNow + p.seconds); break;
    case RoutineWait::EndOfFrame: PushFrameList(endOfFrame_, kEndOfFrame, slot); break;
    case RoutineWait::NextFrame: PushFrameList(nextFrame_, kNextFrame, slot); break;
    case RoutineWait::None: break;
  }
}

// One queue entry comes due: the routine resumes, or, when it ended meanwhile, the
// scheduler lets go of it.
[[gnu::always_inline]] inline void RoutineScheduler::Dispatch(std::uint32_t index) {
  Slot& slot = slots_[index];
  const Queue q = static_cast<Queue>(slot.queue);
  if (q == kNoQueue) return;
  slot.queue = kNoQueue;
  if (slot.flags & kFinished) [[unlikely]] {
    LetGo(index, q);
    return;
  }
  Resume(index);
}

void RoutineScheduler::LetGo(std::uint32_t slot, Queue q) {
  if (stale_[q] > 0) --stale_[q];
  FreeSlot(slot);
}

void RoutineScheduler::Link(Component* owner, std::uint32_t index) {
  OwnedRoutines& owned = owner->routines_;
  links_[index] = OwnerLink{owner, owned.last, kNone};
  if (owned.last != kNone)
    links_[owned.last].next = index;
  else
    owned.first = index;
  owned.last = index;
}

void RoutineScheduler::Unlink(std::uint32_t index) {
  OwnerLink& link = links_[index];
  if (!link.owner) return;
  OwnedRoutines& owned = link.owner->routines_;
  if (link.prev != kNone)
    links_[link.prev].next = link.next;
  else
    owned.first = link.next;
  if (link.next != kNone)
    links_[link.next].prev = link.prev;
  else
    owned.last = link.prev;
  link = OwnerLink{};
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  const std::uint32_t slot = Make(h);
  Link(owner, slot);
  RoutineHandle handle(anchor_, RoutineId{slot, slots_[slot].generation});
  Resume(slot);
  return handle;
}

bool RoutineScheduler::StartChild(Routine::Handle parentHandle, Routine::Handle child) {
  const std::uint32_t parent = parentHandle.promise().slot;
  Component* owner = links_[parent].owner;
  const std::uint32_t slot = Make(child);
  if (owner) Link(owner, slot);
  // Linked before its first run, so a child that ends in it reports how to its parent.
  slots_[slot].waiter = parent;
  slots_[parent].awaited = slot;
  slots_[parent].flags |= kStartingChild;
  Resume(slot);
  Slot& p = slots_[parent];  // the table may have grown
  p.flags &= static_cast<std::uint8_t>(~kStartingChild);
  if (!(p.flags & kChildEnded)) return true;
  // Ended at once: the parent goes on without suspending, unless the child was stopped.
  const bool cancelled = p.flags & kChildCancelled;
  p.flags &= static_cast<std::uint8_t>(~(kChildEnded | kChildCancelled));
  return cancelled;
}

// Marks the slot ended and lets go of it; the frame is the caller's to destroy. A routine
// that ended by itself, not stopped, leaves the one awaiting it to resume in `resume`. A
// slot still queued is counted in `stale`, and given back when its entry comes due or
// its heap is purged.
[[gnu::always_inline]] inline Routine::Handle RoutineScheduler::End(std::uint32_t index, std::uint32_t& resume,
                                                                    std::size_t (&stale)[kQueues]) {
  Slot& slot = slots_[index];
  slot.flags |= kFinished;
  const bool cancelled = slot.flags & kCancelled;
  if (slot.awaited != kNone) {
    slots_[slot.awaited].waiter = kNone;
    slot.awaited = kNone;
  }
  if (const std::uint32_t waiter = slot.waiter; waiter != kNone) [[unlikely]] {
    slot.waiter = kNone;
    Slot& w = slots_[waiter];
    w.awaited = kNone;
    if (w.flags & kStartingChild)
      w.flags |= static_cast<std::uint8_t>(kChildEnded | (cancelled ? kChildCancelled : 0));
    else if (!cancelled)
      resume = waiter;
  }
  const Routine::Handle h = slot.handle;
  slot.handle = {};
  if (slot.queue == kNoQueue)
    FreeSlot(index);
  else
    ++stale[slot.queue];
  return h;
}

void RoutineScheduler::StopOne(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.flags & kFinished) return;
  slot.flags |= kCancelled;
  if (!(slot.flags & kRunning)) Finish(index);  // a running routine is ended when it next suspends
}

void RoutineScheduler::Stop(RoutineId id, const Component* owner) {
  if (!IsRunning(id) || links_[id.slot].owner != owner) return;
  StopOne(id.slot);
  PurgeIfStale();
}

void RoutineScheduler::StopAll(Component* owner) {
  // Every routine of the list ends before any frame is destroyed: a frame's destructors
  // may start or stop routines, and those it starts are not in this walk. The frames then
  // go in start order, in a loop that does nothing else, as freeing them is what costs.
  OwnedRoutines& owned = owner->routines_;
  const std::size_t from = ending_.size();
  std::uint32_t noResume = kNone;
  std::size_t stale[kQueues] = {};
  for (std::uint32_t i = owned.first; i != kNone;) {
    const std::uint32_t next = links_[i].next;
    Slot& slot = slots_[i];
    slot.flags |= kCancelled;
    if (!(slot.flags & kRunning)) {  // a running one ends when it next suspends
      Unlink(i);
      ending_.push_back(End(i, noResume, stale));
    }
    i = next;
  }
  for (int q = 0; q < kQueues; ++q) stale_[q] += stale[q];
  constexpr std::size_t kAhead = 4;
  for (std::size_t k = from; k < ending_.size(); ++k) {
    if (k + kAhead < ending_.size()) __builtin_prefetch(ending_[k + kAhead].address());
    if (const Routine::Handle h = ending_[k]) h.destroy();  // may stop and start others, and grow the buffer
  }
  ending_.resize(from);
  PurgeIfStale();
}

void RoutineScheduler::ForgetOwner(Component* owner) {
  while (!owner->routines_.empty()) Unlink(owner->routines_.first);
}

void RoutineScheduler::Finish(std::uint32_t index) {
  if (slots_[index].flags & kFinished) return;
  Unlink(index);
  std::uint32_t resume = kNone;
  const Routine::Handle h = End(index, resume, stale_);
  const std::uint32_t resumeGeneration = resume != kNone ? slots_[resume].generation : 0;
  if (h) h.destroy();
  // The frame's destructors may have ended the waiter, and its slot gone to another.
  if (resume != kNone && slots_[resume].generation == resumeGeneration) Resume(resume);
}

void RoutineScheduler::PurgeStale(Queue q, std::vector<Entry>& heap) {
  if (stale_[q] < kPurgeFloor || stale_[q] * 2 < heap.size()) return;
  if (stale_[q] == heap.size()) {  // all stale: no slot needs a look (a free one's queue is never read)
    for (const Entry& e : heap) freeSlots_.push_back(e.slot);
    heap.clear();
    stale_[q] = 0;
    return;
  }
  std::erase_if(heap, [&](const Entry& e) {
    Slot& slot = slots_[e.slot];
    if (!(slot.flags & kFinished) || slot.queue != q) return false;
    FreeSlot(e.slot);
    return true;
  });
  std::make_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
  stale_[q] = 0;
}

void RoutineScheduler::PurgeIfStale() {
  if (drainingHeap_) return;
  PurgeStale(kScaledHeap, scaled_);
  PurgeStale(kRealHeap, real_);
}

void RoutineScheduler::DrainList(std::vector<FrameEntry>& list, std::vector<FrameEntry>& spare, bool holdThisFrame) {
  spare.clear();
  spare.swap(list);  // routines that wait again land in the emptied list
  std::size_t due = spare.size();
  if (holdThisFrame) {
    while (due > 0 && spare[due - 1].frame >= currentFrame) --due;
    list.insert(list.end(), spare.begin() + static_cast<std::ptrdiff_t>(due), spare.end());
  }
  for (std::size_t i = 0; i < due; ++i) Dispatch(spare[i].slot);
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
  // Whatever joins the heap during this drain began its wait this frame and is not due
  // in it, so a heap with nothing due now stays so: the zero waits then run straight.
  if (scaled_.empty() || scaled_.front().wake > now + kClockSlack) {
    for (std::size_t i = 0; i < due; ++i) Dispatch(batch[i].slot);
    batch.clear();
    return;
  }
  const auto later = [](const Entry& a, const Entry& b) { return Later(a, b); };
  later_.clear();
  std::size_t i = 0;
  for (;;) {
    const bool heapDue = !scaled_.empty() && scaled_.front().wake <= now + kClockSlack;
    if (i < due && (!heapDue || Later(scaled_.front(), batch[i]))) {
      Dispatch(batch[i++].slot);
      continue;
    }
    if (!heapDue) break;
    std::pop_heap(scaled_.begin(), scaled_.end(), later);
    const Entry e = scaled_.back();
    scaled_.pop_back();
    if (e.frame >= currentFrame)
      later_.push_back(e);
    else
      Dispatch(e.slot);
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
      Dispatch(e.slot);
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
  const bool nested = drainingHeap_;
  drainingHeap_ = true;
  DrainScaled(scaledTime);
  DrainReal(realTime);
  drainingHeap_ = nested;
  PurgeIfStale();  // for stops made while the heaps were drained
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Waits begun this frame end with it: that is what waiting for the end of the frame means.
  DrainList(endOfFrame_, endSpare_, false);
}

}  // namespace engine
