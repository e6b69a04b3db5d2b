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
    Routine::Handle h = slot.handle;
    slot.handle = {};
    if (h && slot.queue != kRunningNow) h.destroy();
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
    places_.emplace_back();
  } else {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  }
  slots_[index] = Slot{h, ++starts_, kNone, kNone, 0, kNoQueue};
  places_[index] = OwnerPlace{};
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

void RoutineScheduler::PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake) {
  slots_[slot].queue = q;
  if (q == kScaledHeap) zero_.CloseRun();  // zero waits after this one come after it
  heap.push_back(Entry{wake, order_++, slot, slots_[slot].generation});
  std::push_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
}

// A zero run stands for one place in the order of waits: a new clock, or a scaled heap
// wait, closes it.
[[gnu::always_inline]] inline void RoutineScheduler::PushZero(std::uint32_t slot) {
  slots_[slot].queue = kScaledZero;
  zero_.Push(slot, [this] { return RoutineRun{scaledNow_, order_++, currentFrame_, 0}; });
}

[[gnu::always_inline]] inline void RoutineScheduler::PushFrameList(RoutineWaitList& list, Queue q, std::uint32_t slot) {
  slots_[slot].queue = q;
  list.Push(slot, [this] { return RoutineRun{0, 0, currentFrame_, 0}; });
}

// Resuming, queueing and dispatching are defined inline here, ahead of their callers: a
// frame's drain loop then runs a routine's resume and its next wait without a call.
[[gnu::always_inline]] inline void RoutineScheduler::Resume(std::uint32_t slot) {
  if (slots_[slot].flags & (kFinished | kCancelled)) [[unlikely]]
    return;
  ResumeNow(slot);
}

// Runs a routine that may run: neither ended nor stopped.
[[gnu::always_inline]] inline void RoutineScheduler::ResumeNow(std::uint32_t slot) {
  Slot& entry = slots_[slot];
  Routine::Handle h = entry.handle;
  entry.queue = kRunningNow;
  h.resume();
  // The table may have grown meanwhile: index it again.
  Slot& after = slots_[slot];
  const auto& p = h.promise();
  if (after.flags & kCancelled) [[unlikely]] {
    after.queue = kNoQueue;
    Finish(slot);
    return;
  }
  // The usual wait first, on its own test: as a case it would be one of a jump table.
  if (p.request == RoutineWait::NoTime) [[likely]] {
    PushZero(slot);
    return;
  }
  switch (p.request) {
    case RoutineWait::NoTime:
      PushZero(slot);
      break;  // not reached: told above
    case RoutineWait::Scaled:
      // Scaled time never runs backwards, so a wait that ends now is due next frame.
      if (scaledNow_ + p.seconds == scaledNow_)
        PushZero(slot);
      else
        PushHeap(scaled_, kScaledHeap, slot, scaledNow_ + p.seconds);
      break;
    case RoutineWait::NextFrame:
      PushFrameList(nextFrame_, kNextFrame, slot);
      break;
    case RoutineWait::EndOfFrame:
      PushFrameList(endOfFrame_, kEndOfFrame, slot);
      break;
    case RoutineWait::Realtime:
      PushHeap(real_, kRealHeap, slot, realNow_ + p.seconds);
      break;
    case RoutineWait::None:
      after.queue = kNoQueue;
      break;  // it awaits a child
    case RoutineWait::Ended:
      after.queue = kNoQueue;
      Finish(slot);
      break;
  }
}

// One queue entry comes due: the routine resumes, or, when it ended meanwhile, the
// scheduler lets go of it.
[[gnu::always_inline]] inline void RoutineScheduler::Dispatch(std::uint32_t index) {
  Slot& slot = slots_[index];
  const unsigned q = slot.queue;
  if (q - 1 >= kQueues - 1) [[unlikely]] {  // no entry, or the entry of an ended routine
    if (q & kStale) LetGo(index);
    return;
  }
  ResumeNow(index);
}

void RoutineScheduler::LetGo(std::uint32_t slot) { FreeSlot(slot); }

void RoutineScheduler::Link(Component* owner, std::uint32_t index) {
  std::uint32_t id = owner->routines_.list;
  if (id == kNone) {
    if (freeLists_.empty()) {
      id = static_cast<std::uint32_t>(lists_.size());
      lists_.emplace_back();
    } else {
      id = freeLists_.back();
      freeLists_.pop_back();
    }
    lists_[id].owner = owner;
    owner->routines_.list = id;
  }
  OwnerList& list = lists_[id];
  places_[index] = OwnerPlace{id, static_cast<std::uint32_t>(list.slots.size())};
  list.slots.push_back(index);
  ++list.running;
}

void RoutineScheduler::Unlink(std::uint32_t index) {
  OwnerPlace& place = places_[index];
  const std::uint32_t id = place.list;
  if (id == kNone) return;
  OwnerList& list = lists_[id];
  list.slots[place.index] = kNone;
  place.list = kNone;
  if (--list.running == 0) {
    DropList(id);
    return;
  }
  std::vector<std::uint32_t>& slots = list.slots;
  while (slots.back() == kNone) slots.pop_back();  // one still runs, so this stops
  if (slots.size() <= 2 * std::size_t{list.running}) return;
  // Holes outnumber routines: close them up, keeping the order.
  std::uint32_t kept = 0;
  for (const std::uint32_t s : slots)
    if (s != kNone) {
      places_[s].index = kept;
      slots[kept++] = s;
    }
  slots.resize(kept);
}

// The owner has no routine running: its list goes back for another, keeping its room.
void RoutineScheduler::DropList(std::uint32_t id) {
  OwnerList& list = lists_[id];
  list.owner->routines_.list = kNone;
  list.owner = nullptr;
  list.slots.clear();
  list.running = 0;
  freeLists_.push_back(id);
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
  const std::uint32_t parentList = places_[parent].list;
  const std::uint32_t slot = Make(child);
  if (parentList != kNone) Link(lists_[parentList].owner, slot);
  // Linked before its first run, so a child that ends in it reports how to its parent.
  slots_[slot].waiter = parent;
  slots_[parent].awaited = slot;
  slots_[parent].flags |= kStartingChild;
  Resume(slot);
  Slot& p = slots_[parent];  // the table may have grown
  p.flags &= static_cast<std::uint8_t>(~kStartingChild);
  if (!(p.flags & kChildEnded)) {
    parentHandle.promise().request = RoutineWait::None;  // it waits for the child alone
    return true;
  }
  // Ended at once: the parent goes on without suspending, unless the child was stopped.
  const bool cancelled = p.flags & kChildCancelled;
  p.flags &= static_cast<std::uint8_t>(~(kChildEnded | kChildCancelled));
  return cancelled;
}

// Marks the slot ended; the frame is the caller's to destroy. A routine that ended by
// itself, not stopped, leaves the one awaiting it to resume in `resume`. The slot is the
// caller's to give back when `freed` says so: it is in no queue, or in a heap, where its
// entry is counted in `stale` and told stale by the slot. One in a list stays taken until
// its entry comes due, within the frame.
[[gnu::always_inline]] inline Routine::Handle RoutineScheduler::End(Slot& slot, std::uint8_t flags,
                                                                    std::uint32_t& resume, StaleCounts& stale,
                                                                    bool& freed) {
  // One store per field: a stop-all runs this for every routine of an owner.
  slot.flags = flags | kFinished;
  if ((slot.awaited & slot.waiter) != kNone) [[unlikely]]  // it has a child or a parent
    EndRelations(slot, flags & kCancelled, resume);
  const Routine::Handle h = slot.handle;
  slot.handle = {};
  const std::uint8_t q = slot.queue;
  stale.scaled += q == kScaledHeap;
  stale.real += q == kRealHeap;
  freed = q == kNoQueue || q == kScaledHeap || q == kRealHeap;
  slot.queue = freed ? std::uint8_t{kNoQueue} : static_cast<std::uint8_t>(q | kStale);
  return h;
}

void RoutineScheduler::EndRelations(Slot& slot, bool cancelled, std::uint32_t& resume) {
  if (slot.awaited != kNone) {
    slots_[slot.awaited].waiter = kNone;
    slot.awaited = kNone;
  }
  if (const std::uint32_t waiter = slot.waiter; waiter != kNone) {
    slot.waiter = kNone;
    Slot& w = slots_[waiter];
    w.awaited = kNone;
    if (w.flags & kStartingChild)
      w.flags |= static_cast<std::uint8_t>(kChildEnded | (cancelled ? kChildCancelled : 0));
    else if (!cancelled)
      resume = waiter;
  }
}

void RoutineScheduler::StopOne(std::uint32_t index) {
  Slot& slot = slots_[index];
  if (slot.flags & kFinished) return;
  slot.flags |= kCancelled;
  if (slot.queue != kRunningNow) Finish(index);  // a running routine is ended when it next suspends
}

void RoutineScheduler::Stop(RoutineId id, const Component* owner) {
  if (!IsRunning(id)) return;
  const std::uint32_t list = places_[id.slot].list;
  if (list == kNone || lists_[list].owner != owner) return;
  StopOne(id.slot);
  PurgeIfStale();
}

void RoutineScheduler::StopAll(Component* owner) {
  // Every routine of the list ends before any frame is destroyed: a frame's destructors
  // may start or stop routines, and those it starts are not in this walk. The walk reads
  // the list and the slots in order and keeps its counts in locals; the slots it frees
  // are gathered in the list itself as it goes. The frames then go in start order, in a
  // loop that does nothing else, as freeing them is what costs. What stays listed (a
  // routine running now, which ends when it next suspends) is listed anew.
  const std::uint32_t id = owner->routines_.list;
  if (id == kNone) return;
  std::vector<std::uint32_t>& listed = lists_[id].slots;
  const std::size_t n = listed.size();
  const std::size_t from = ending_.size();
  ending_.resize(from + n);
  PendingFrame* out = ending_.data() + from;
  std::uint32_t* entries = listed.data();
  Slot* slots = slots_.data();  // nothing here makes a slot
  std::uint32_t noResume = kNone;
  StaleCounts stale;
  std::size_t freed = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = entries[k];
    if (i == kNone) continue;
    Slot& slot = slots[i];
    const std::uint8_t flags = slot.flags | kCancelled;
    if (slot.queue != kRunningNow) [[likely]] {
      bool free;
      (out++)->frame = End(slot, flags, noResume, stale, free).address();
      if (free) entries[freed++] = i;  // never past the entry being read
    } else {
      slot.flags = flags;
      runningNow_.push_back(i);
    }
  }
  freeSlots_.insert(freeSlots_.end(), entries, entries + freed);
  listed.assign(runningNow_.begin(), runningNow_.end());
  for (std::uint32_t k = 0; k < runningNow_.size(); ++k) places_[runningNow_[k]].index = k;
  lists_[id].running = static_cast<std::uint32_t>(runningNow_.size());
  if (runningNow_.empty()) DropList(id);
  runningNow_.clear();
  stale_.scaled += stale.scaled;
  stale_.real += stale.real;
  const std::size_t end = static_cast<std::size_t>(out - ending_.data());
  ending_.resize(end);
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = from; k < end; ++k) {
    if (k + kAhead < end) __builtin_prefetch(ending_[k + kAhead].frame);
    // May stop and start others, and grow the buffer; a stop-all it makes gives the
    // buffer back as it found it.
    Routine::Handle::from_address(ending_[k].frame).destroy();
  }
  ending_.resize(from);
  PurgeIfStale();
}

void RoutineScheduler::ForgetOwner(Component* owner) {
  const std::uint32_t id = owner->routines_.list;
  if (id == kNone) return;
  for (const std::uint32_t s : lists_[id].slots)
    if (s != kNone) places_[s].list = kNone;
  DropList(id);
}

void RoutineScheduler::Finish(std::uint32_t index) {
  if (slots_[index].flags & kFinished) return;
  Unlink(index);
  std::uint32_t resume = kNone;
  bool free;
  Slot& slot = slots_[index];
  Routine::Handle h = End(slot, slot.flags, resume, stale_, free);
  if (free) FreeSlot(index);
  const std::uint32_t resumeGeneration = resume != kNone ? slots_[resume].generation : 0;
  if (h) h.destroy();
  // The frame's destructors may have ended the waiter, and its slot gone to another.
  if (resume != kNone && slots_[resume].generation == resumeGeneration) Resume(resume);
}

void RoutineScheduler::PurgeStale(Queue q, std::vector<Entry>& heap, std::size_t& stale) {
  if (stale < kPurgeFloor || stale * 2 < heap.size()) return;
  if (stale == heap.size()) {
    heap.clear();  // every routine in it has ended, and their slots are given back
  } else {
    std::erase_if(heap, [&](const Entry& e) {
      const Slot& slot = slots_[e.slot];
      return slot.generation != e.generation || slot.queue != q;
    });
    std::make_heap(heap.begin(), heap.end(), [](const Entry& a, const Entry& b) { return Later(a, b); });
  }
  stale = 0;
}

void RoutineScheduler::PurgeIfStale() {
  if (drainingHeap_) return;
  PurgeStale(kScaledHeap, scaled_, stale_.scaled);
  PurgeStale(kRealHeap, real_, stale_.real);
}

// Moves the list's entries to `batch` and puts back those that joined this frame when
// they are to wait for the next; returns how many of the batch's runs are due.
std::size_t RoutineScheduler::TakeDue(RoutineWaitList& list, RoutineWaitList& batch, bool holdThisFrame) {
  batch.Clear();
  if (list.empty()) return 0;
  batch.Swap(list);  // routines that wait again land in the emptied list
  std::size_t due = batch.runs().size();
  if (holdThisFrame)
    while (due > 0 && batch.runs()[due - 1].frame >= currentFrame_) --due;
  batch.MoveRunsTo(due, list);
  return due;
}

void RoutineScheduler::DrainList(RoutineWaitList& list, RoutineWaitList& batch, bool holdThisFrame) {
  TakeDue(list, batch, holdThisFrame);
  const std::uint32_t* slots = batch.data();
  for (std::uint32_t i = 0, n = batch.size(); i < n; ++i) Dispatch(slots[i]);
}

// Resumes, in order, the heap's entries due before the wait `until` and `seq` name; those
// begun this frame wait in `later_`, empty outside a drain, to go back once it is over.
void RoutineScheduler::DrainHeap(std::vector<Entry>& heap, Queue q, std::size_t& stale, double until,
                                 std::uint64_t seq) {
  const auto later = [](const Entry& a, const Entry& b) { return Later(a, b); };
  while (!heap.empty() && (heap.front().wake < until || (heap.front().wake == until && heap.front().seq < seq))) {
    std::pop_heap(heap.begin(), heap.end(), later);
    const Entry e = heap.back();
    heap.pop_back();
    const Slot& slot = slots_[e.slot];
    if (slot.generation != e.generation || slot.queue != q) [[unlikely]] {
      --stale;  // its routine has ended
    } else if (e.seq >= frameOrder_) {
      later_.push_back(e);
    } else {
      ResumeNow(e.slot);
    }
  }
}

void RoutineScheduler::RequeueLater(std::vector<Entry>& heap) {
  const auto later = [](const Entry& a, const Entry& b) { return Later(a, b); };
  for (const Entry& e : later_) {
    heap.push_back(e);
    std::push_heap(heap.begin(), heap.end(), later);
  }
  later_.clear();
}

void RoutineScheduler::DrainScaled() {
  // The zero waits of earlier frames merge with the due part of the heap in heap order.
  RoutineWaitList& batch = zeroBatch_;
  const std::size_t dueRuns = TakeDue(zero_, batch, true);
  const double until = scaledNow_ + kClockSlack;
  // Whatever joins the heap during this drain began its wait this frame and is not due
  // in it, so a heap with nothing due now stays so: the zero waits then run straight.
  const std::uint32_t* slots = batch.data();
  if (scaled_.empty() || scaled_.front().wake > until) {
    for (std::uint32_t i = 0, n = batch.size(); i < n; ++i) Dispatch(slots[i]);
    return;
  }
  for (std::size_t r = 0; r < dueRuns; ++r) {
    const RoutineRun run = batch.runs()[r];
    DrainHeap(scaled_, kScaledHeap, stale_.scaled, run.wake, run.seq);
    for (std::uint32_t i = run.begin, end = batch.EndOf(r); i < end; ++i) Dispatch(slots[i]);
  }
  DrainHeap(scaled_, kScaledHeap, stale_.scaled, until);
  RequeueLater(scaled_);
}

void RoutineScheduler::ResumeFrameWaits() {
  DrainList(nextFrame_, nextBatch_, true);
  const bool nested = drainingHeap_;
  drainingHeap_ = true;
  DrainScaled();
  DrainHeap(real_, kRealHeap, stale_.real, realNow_ + kClockSlack);
  RequeueLater(real_);
  drainingHeap_ = nested;
  PurgeIfStale();  // for stops made while the heaps were drained
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Waits begun this frame end with it: that is what waiting for the end of the frame means.
  DrainList(endOfFrame_, endBatch_, false);
}

}  // namespace engine
