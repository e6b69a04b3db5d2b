#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The blocks of routine states (each with its shared count), carved from chunks, so that
// starting and ending routines costs no heap call and their coroutine frames, allocated
// in between, lie close together. A block may outlive the scheduler (a handle kept after
// the world is gone): the pool lives until the scheduler and its last block are gone.
class RoutineStatePool {
 public:
  static constexpr std::size_t kPerChunk = 256;

  // Whether a block holds `size` bytes; the first size asked for sets the block size
  // (every block holds the same type).
  bool Fits(std::size_t size) {
    if (size_ == 0) size_ = (size + kAlign - 1) / kAlign * kAlign;
    return size <= size_;
  }

  void* Get() {
    ++live_;
    if (!free_) Grow();
    FreeBlock* b = free_;
    free_ = b->next;
    return b;
  }
  void Put(void* p) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = free_;
    free_ = b;
    if (--live_ == 0 && orphaned_) delete this;
  }
  // The scheduler lets go of the pool.
  void Orphan() {
    orphaned_ = true;
    if (live_ == 0) delete this;
  }

 private:
  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  struct FreeBlock {
    FreeBlock* next;
  };
  struct alignas(kAlign) Unit {
    unsigned char bytes[kAlign];
  };
  void Grow() {
    const std::size_t units = size_ / kAlign;
    chunks_.push_back(std::make_unique<Unit[]>(units * kPerChunk));
    Unit* c = chunks_.back().get();
    for (std::size_t i = kPerChunk; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(&c[i * units]);
      b->next = free_;
      free_ = b;
    }
  }

  std::size_t size_ = 0;
  std::vector<std::unique_ptr<Unit[]>> chunks_;
  FreeBlock* free_ = nullptr;
  std::size_t live_ = 0;
  bool orphaned_ = false;
};

namespace {

// For allocate_shared: the state and its control block in one pooled block. Anything
// else (another size, an array) comes from the heap.
template <class T>
struct PoolAllocator {
  using value_type = T;
  RoutineStatePool* pool;
  explicit PoolAllocator(RoutineStatePool* p) : pool(p) {}
  template <class U>
  PoolAllocator(const PoolAllocator<U>& o) : pool(o.pool) {}
  static bool Pooled(RoutineStatePool* p, std::size_t n) {
    return n == 1 && alignof(T) <= alignof(std::max_align_t) && p->Fits(sizeof(T));
  }
  T* allocate(std::size_t n) {
    if (Pooled(pool, n)) return static_cast<T*>(pool->Get());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) {
    if (Pooled(pool, n)) return pool->Put(p);
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const PoolAllocator<U>& o) const {
    return pool == o.pool;
  }
};

// Heap order: earliest wake first, then the order the waits began.
bool Later(const auto& a, const auto& b) { return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq; }
constexpr double kClockSlack = 1e-6;  // clock steps are not exact in binary
constexpr std::size_t kPurgeFloor = 64;
// An owner's list entry to drop: ended, or already let go of by a stop in progress.
constexpr auto Ended = [](const std::shared_ptr<RoutineState>& r) { return !r || r->finished; };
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
    : reportError_(std::move(reportError)), pool_(new RoutineStatePool) {}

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
    auto keep = std::move(s->self);
    FreeSlot(i);
  }
  pool_->Orphan();
}

size_t RoutineScheduler::WaitingCount() const {
  return scaled_.size() + zero_.size() + real_.size() + nextFrame_.size() + endOfFrame_.size();
}

std::shared_ptr<RoutineState> RoutineScheduler::Make(Component* owner, Routine::Handle h) {
  auto state = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>(pool_));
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

// Gives the slot back. It no longer names a state: the scheduler lets go of a routine's
// state when the routine ends, and a queue entry still naming the slot needs only its
// flags.
void RoutineScheduler::FreeSlot(std::uint32_t slot) {
  slots_[slot] = Slot{};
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

[[gnu::always_inline]] inline void RoutineScheduler::Enqueue(std::uint32_t slot, Routine::Handle h) {
  const auto& p = h.promise();
  switch (p.request) {
    case RoutineWait::Scaled: {
      // Scaled time never runs backwards, so a wait that ends now is due next frame.
      const double wake = scaledNow + p.seconds;
      if (wake == scaledNow) [[likely]]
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
[[gnu::always_inline]] inline void RoutineScheduler::Dispatch(const Entry& e) {
  Slot& slot = slots_[e.slot];
  const Queue q = static_cast<Queue>(slot.queue);
  if (q == kNoQueue) return;
  slot.queue = kNoQueue;
  if (slot.flags & kFinished) [[unlikely]] {
    LetGo(e.slot, q);
    return;
  }
  Resume(e.slot);
}

void RoutineScheduler::LetGo(std::uint32_t slot, Queue q) {
  if (stale_[q] > 0) --stale_[q];
  FreeSlot(slot);
}

void RoutineScheduler::AddOwned(Component* owner, std::shared_ptr<RoutineState> state) {
  auto& owned = owner->routines_;
  // Ended routines stay listed until the list would grow, so an end costs no search.
  if (owned.size() == owned.capacity() && stopping_ == 0) std::erase_if(owned, Ended);
  owned.push_back(std::move(state));
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto state = Make(owner, h);
  const std::uint32_t slot = state->slot;
  RoutineHandle handle(state);
  AddOwned(owner, std::move(state));
  Resume(slot);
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
  for (std::size_t i = 0; i < n && i < owned.size(); ++i) {
    StopOne(owned[i].get());
    // Let go of an ended one while its state is at hand; the gap closes below.
    if (owned[i] && owned[i]->finished) owned[i].reset();
  }
  --stopping_;
  if (stopping_ == 0) std::erase_if(owned, Ended);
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
  // The scheduler's reference goes now, while the state is at hand; whoever else holds
  // it (the owner's list, a handle) keeps it. A slot still queued is given back when
  // its entry comes due or the heap is purged.
  std::shared_ptr<RoutineState> keep = std::move(s->self);
  if (slot.queue == kNoQueue) {
    FreeSlot(index);
  } else {
    slot.state = nullptr;
    ++stale_[slot.queue];
  }
  if (h) h.destroy();
  if (!cancelled && waiter) Resume(waiter->slot);
}

void RoutineScheduler::PurgeStale(Queue q, std::vector<Entry>& heap) {
  if (stale_[q] < kPurgeFloor || stale_[q] * 2 < heap.size()) return;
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
  PurgeStale(kScaledHeap, scaled_);
  PurgeStale(kRealHeap, real_);
}

// A drain walks its entries in order, but their slots and frames lie wherever the
// routines were made: ask for the ones a few entries ahead before they are needed.
inline void RoutineScheduler::Prefetch(const std::vector<Entry>& batch, std::size_t i, std::size_t due) const {
  constexpr std::size_t kSlotsAhead = 16, kFramesAhead = 8;
  if (i + kSlotsAhead < due) __builtin_prefetch(&slots_[batch[i + kSlotsAhead].slot]);
  if (i + kFramesAhead < due) __builtin_prefetch(slots_[batch[i + kFramesAhead].slot].handle.address(), 1);
}

void RoutineScheduler::DrainList(std::vector<Entry>& list, std::vector<Entry>& spare, bool holdThisFrame) {
  spare.clear();
  spare.swap(list);  // routines that wait again land in the emptied list
  std::size_t due = spare.size();
  if (holdThisFrame) {
    while (due > 0 && spare[due - 1].frame >= currentFrame) --due;
    list.insert(list.end(), spare.begin() + static_cast<std::ptrdiff_t>(due), spare.end());
  }
  for (std::size_t i = 0; i < due; ++i) {
    Prefetch(spare, i, due);
    Dispatch(spare[i]);
  }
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
      Prefetch(batch, i, due);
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
