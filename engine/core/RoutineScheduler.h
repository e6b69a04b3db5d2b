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

  // Frame phases.
  void ResumeFrameWaits(double scaledTime, double realTime);
  void ResumeEndOfFrame();

  double scaledNow = 0;
  int currentFrame = 0;  // a wait never ends in the frame it began
  double realNow = 0;
  size_t WaitingCount() const;
  void ReportError(const std::string& message) { reportError_(message); }

 private:
  enum Flag : std::uint8_t {
    kRunning = 1,
    kCancelled = 2,
    kFinished = 4,  // also set on a free slot
    // Its child is making its first run; a child that ends in it leaves its outcome here.
    kStartingChild = 8,
    kChildEnded = 16,
    kChildCancelled = 32,
  };
  static constexpr std::uint32_t kNone = kNoRoutineSlot;
  // What the scheduler keeps of a routine, in two dense tables indexed alike: resuming
  // many reads only the first, stopping the many routines of one owner walks both, and
  // neither touches anything else but their frames.
  struct Slot {
    Routine::Handle handle;  // null: free, or ended with its entry still queued
    std::uint32_t generation = 0;   // the start number of the routine that took it last
    std::uint32_t waiter = kNone;   // the routine awaiting this one as its child
    std::uint32_t awaited = kNone;  // the child this one awaits
    std::uint8_t flags = kFinished;
    std::uint8_t queue = 0;  // the queue holding its entry, kNoQueue: none
  };
  // Its place in its owner's list, while it runs and has an owner.
  struct OwnerLink {
    Component* owner = nullptr;
    std::uint32_t prev = kNone, next = kNone;
  };
  struct Entry {
    double wake;
    std::uint64_t seq;
    std::uint32_t slot;
    int frame;
  };
  // The frame lists keep no wake time or order: they resume in the order they joined.
  struct FrameEntry {
    std::uint32_t slot;
    int frame;
  };
  enum Queue : std::uint8_t { kNoQueue, kScaledHeap, kScaledZero, kRealHeap, kNextFrame, kEndOfFrame, kQueues };

  std::uint32_t Make(Routine::Handle h);
  void Resume(std::uint32_t slot);
  void Enqueue(std::uint32_t slot, Routine::Handle h);
  void PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake);
  void PushList(std::vector<Entry>& list, Queue q, std::uint32_t slot, double wake);
  void PushFrameList(std::vector<FrameEntry>& list, Queue q, std::uint32_t slot);
  void Dispatch(std::uint32_t slot);
  void LetGo(std::uint32_t slot, Queue q);  // an ended routine's entry came due
  void StopOne(std::uint32_t slot);
  void Finish(std::uint32_t slot);
  Routine::Handle End(std::uint32_t slot, std::uint32_t& resume, std::size_t (&stale)[kQueues]);
  void Link(Component* owner, std::uint32_t slot);
  void Unlink(std::uint32_t slot);
  void FreeSlot(std::uint32_t slot);
  void DrainScaled(double now);
  void DrainReal(double now);
  void DrainList(std::vector<FrameEntry>& list, std::vector<FrameEntry>& spare, bool holdThisFrame);
  void PurgeStale(Queue q, std::vector<Entry>& heap);
  void PurgeIfStale();

  std::function<void(const std::string&)> reportError_;
  RoutineAnchor* anchor_;  // shared with the handles; outlives the scheduler while they do
  std::vector<Slot> slots_;
  std::vector<OwnerLink> links_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Entry> scaled_, real_;  // min-heaps by (wake, seq)
  std::vector<Entry> zero_;
  std::vector<FrameEntry> nextFrame_, endOfFrame_;
  // Drain buffers, one per list, kept for their capacity.
  std::vector<Entry> zeroSpare_, later_;
  std::vector<FrameEntry> nextSpare_, endSpare_;
  std::vector<Routine::Handle> ending_;  // frames of a stop-all, kept for its capacity
  std::size_t stale_[kQueues] = {};  // entries of ended routines, per heap
  std::uint64_t seq_ = 0;
  std::uint32_t starts_ = 0;  // routines started so far, wrapping
  // Draining a heap takes entries out of it for a while; it is not purged meanwhile, so
  // the stale counts are exact whenever it is.
  bool drainingHeap_ = false;
};

}  // namespace engine
