#pragma once
// Owns every running routine of a World and resumes them at the right frame phase.
//
// A wait never ends in the frame it began. Waits of scaled time resume in order of wake
// time, then of the order they began. A zero wait (`WaitForSeconds{0}`) is due in the
// next frame whatever its step, so it skips the heap and goes to a plain list kept in
// that same order; queue entries name slots of a dense table, and no frame allocates
// once the queues have grown to their working size.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/RoutineWaitList.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(std::function<void(const std::string&)> reportError);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  // Starts `child` for the routine `parent`; false when the child ended at once.
  bool StartChild(Routine::Handle parent, Routine::Handle child);
  // Stops the routine when `owner` started it and it still runs.
  void Stop(RoutineId id, const Component* owner);
  // Stops every routine `owner` started, but those started while they end.
  void StopAll(Component* owner);
  bool IsRunning(RoutineId id) const {
    return id.slot < slots_.size() && slots_[id.slot].generation == id.generation &&
           !(slots_[id.slot].flags & kFinished);
  }
  // An owner is going: its routines still running forget it.
  void ForgetOwner(Component* owner);

  // The frame now begun and the clocks it reads; a wait never ends in the frame it began.
  void SetClock(int frame, double scaledTime, double realTime) {
    currentFrame_ = frame;
    frameOrder_ = order_;
    scaledNow_ = scaledTime;
    realNow_ = realTime;
    zero_.CloseRun();
    nextFrame_.CloseRun();
    endOfFrame_.CloseRun();
  }
  // Frame phases.
  void ResumeFrameWaits();
  void ResumeEndOfFrame();

  size_t WaitingCount() const;
  void ReportError(const std::string& message) { reportError_(message); }

 private:
  enum Flag : std::uint8_t {
    kCancelled = 2,
    kFinished = 4,  // also set on a free slot
    // Its child is making its first run; a child that ends in it leaves its outcome here.
    kStartingChild = 8,
    kChildEnded = 16,
    kChildCancelled = 32,
  };
  static constexpr std::uint32_t kNone = kNoRoutineSlot;
  // What the scheduler keeps of a routine, in a dense table: resuming many reads only
  // this, and stopping the many routines of one owner reads this and their owner's list.
  struct Slot {
    Routine::Handle handle;         // null: free, or ended with its entry still queued
    std::uint32_t generation = 0;   // the start number of the routine that took it last
    std::uint32_t waiter = kNone;   // the routine awaiting this one as its child
    std::uint32_t awaited = kNone;  // the child this one awaits
    std::uint8_t flags = kFinished;
    // The queue holding its entry, with kStale when the routine has ended with its entry in
    // a list (an ended one in a heap gives its slot back at once); kNoQueue: none;
    // kRunningNow: it runs, and so has none.
    std::uint8_t queue = 0;
  };
  // Where a running routine is listed under its owner; read only when it ends alone, so
  // a stop-all leaves it as it is for the slot's next routine to overwrite.
  struct OwnerPlace {
    std::uint32_t list = kNone;  // none: it has no owner (or it has ended)
    std::uint32_t index = 0;
  };
  // The slots of one owner's running routines in start order. A routine that ends by
  // itself leaves a hole (kNone), taken out at the end at once and elsewhere when holes
  // outnumber routines, so the order holds and an end costs a store.
  struct OwnerList {
    Component* owner = nullptr;
    std::vector<std::uint32_t> slots;
    std::uint32_t running = 0;
  };
  // Entries of ended routines still in the heaps, whose slots are free already: a heap
  // mostly stale is purged.
  struct StaleCounts {
    std::size_t scaled = 0, real = 0;
  };
  // A heap entry names its routine by slot and start number: a routine that ends gives
  // its slot back at once, and the entry left behind is told stale by the slot.
  struct Entry {
    double wake;
    std::uint64_t seq;  // at or past `frameOrder_`: its wait began this frame
    std::uint32_t slot;
    std::uint32_t generation;
  };
  enum Queue : std::uint8_t {
    kNoQueue,
    kScaledHeap,
    kScaledZero,
    kRealHeap,
    kNextFrame,
    kEndOfFrame,
    kQueues,
    kRunningNow = kQueues,
    kStale = 0x80,
  };

  std::uint32_t Make(Routine::Handle h);
  void Resume(std::uint32_t slot);
  void ResumeNow(std::uint32_t slot);
  void PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake);
  void PushZero(std::uint32_t slot);
  void PushFrameList(RoutineWaitList& list, Queue q, std::uint32_t slot);
  void Dispatch(std::uint32_t slot);
  void LetGo(std::uint32_t slot);  // an ended routine's list entry came due
  void StopOne(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  Routine::Handle End(Slot& slot, std::uint8_t flags, std::uint32_t& resume, StaleCounts& stale, bool& freed);
  void EndRelations(Slot& slot, bool cancelled, std::uint32_t& resume);
  void Link(Component* owner, std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  void DropList(std::uint32_t list);
  void FreeSlot(std::uint32_t slot);
  void DrainScaled();
  void DrainHeap(std::vector<Entry>& heap, Queue q, std::size_t& stale, double until,
                 std::uint64_t seq = ~std::uint64_t{0});
  void RequeueLater(std::vector<Entry>& heap);
  std::size_t TakeDue(RoutineWaitList& list, RoutineWaitList& batch, bool holdThisFrame);
  void DrainList(RoutineWaitList& list, RoutineWaitList& batch, bool holdThisFrame);
  void PurgeStale(Queue q, std::vector<Entry>& heap, std::size_t& stale);
  void PurgeIfStale();

  std::function<void(const std::string&)> reportError_;
  RoutineAnchor* anchor_;  // shared with the handles; outlives the scheduler while they do
  std::vector<Slot> slots_;
  std::vector<OwnerPlace> places_;  // indexed as slots_
  std::vector<std::uint32_t> freeSlots_;
  // Owners' lists; one whose owner has no routine left goes back to `freeLists_` with
  // its capacity, so owners starting and ending routines at their working number allocate
  // nothing.
  std::vector<OwnerList> lists_;
  std::vector<std::uint32_t> freeLists_;
  std::vector<Entry> scaled_, real_;  // min-heaps by (wake, seq)
  // The lists resume in the order their routines joined. What decides when an entry is
  // due, and its place among heap waits, is kept once a run: entries that joined in one
  // frame at one clock reading with no scaled heap wait between.
  RoutineWaitList zero_, nextFrame_, endOfFrame_;
  // Drain buffers, one per list, kept for their capacity.
  RoutineWaitList zeroBatch_, nextBatch_, endBatch_;
  std::vector<Entry> later_;
  // Frames of a stop-all, kept for its capacity; growing it writes nothing.
  struct PendingFrame {
    void* frame;
    PendingFrame() {}  // NOLINT: left unset on purpose
  };
  std::vector<PendingFrame> ending_;
  std::vector<std::uint32_t> runningNow_;  // what a stop-all leaves listed, kept for its capacity
  StaleCounts stale_;
  int currentFrame_ = 0;
  double scaledNow_ = 0, realNow_ = 0;
  std::uint64_t order_ = 0;       // the order waits began in: each heap entry and zero run takes a number
  std::uint64_t frameOrder_ = 0;  // `order_` as the frame began
  std::uint32_t starts_ = 0;      // routines started so far, wrapping
  // Draining a heap takes entries out of it for a while; it is not purged meanwhile, so
  // the stale counts are exact whenever it is.
  bool drainingHeap_ = false;
};

}  // namespace engine
