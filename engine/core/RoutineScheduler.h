#pragma once
// Owns every running routine of a World and resumes them at the right frame phase.
//
// A wait never ends in the frame it began. Waits of scaled time resume in order of wake
// time, then of the order they began. A zero wait (`WaitForSeconds{0}`) is due in the
// next frame whatever its step, so it skips the heap and goes to a plain list kept in
// that same order; queue entries hold plain pointers, and no frame allocates once the
// queues have grown to their working size.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineStatePool;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(std::function<void(const std::string&)> reportError);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component* owner, Routine routine);
  // Starts `child` for the routine `parent`; false when the child ended at once.
  bool StartChild(Routine::Handle parent, Routine::Handle child);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopAll(std::vector<std::shared_ptr<RoutineState>>& owned);

  // Frame phases.
  void ResumeFrameWaits(double scaledTime, double realTime);
  void ResumeEndOfFrame();

  double scaledNow = 0;
  int currentFrame = 0;  // a wait never ends in the frame it began
  double realNow = 0;
  size_t WaitingCount() const;
  void ReportError(const std::string& message) { reportError_(message); }

 private:
  // A routine's place in the table, which the per-frame paths read instead of its state:
  // the table is dense, so resuming many touches little memory besides their frames.
  struct Slot {
    Routine::Handle handle;
    RoutineState* state = nullptr;  // null: free, or ended with its entry still queued
    std::uint8_t flags = 0;
    std::uint8_t queue = 0;  // the queue holding its entry, kNoQueue: none
  };
  enum Flag : std::uint8_t { kRunning = 1, kCancelled = 2, kFinished = 4 };
  struct Entry {
    double wake;
    std::uint64_t seq;
    std::uint32_t slot;
    int frame;
  };
  enum Queue : std::uint8_t { kNoQueue, kScaledHeap, kScaledZero, kRealHeap, kNextFrame, kEndOfFrame, kQueues };

  std::shared_ptr<RoutineState> Make(Component* owner, Routine::Handle h);
  void Resume(std::uint32_t slot);
  void Enqueue(std::uint32_t slot, Routine::Handle h);
  void PushHeap(std::vector<Entry>& heap, Queue q, std::uint32_t slot, double wake);
  void PushList(std::vector<Entry>& list, Queue q, std::uint32_t slot, double wake);
  void Dispatch(const Entry& e);
  void LetGo(std::uint32_t slot, Queue q);  // an ended routine's entry came due
  void StopOne(RoutineState* s);
  void Finish(std::uint32_t slot);
  void AddOwned(Component* owner, std::shared_ptr<RoutineState> state);
  void FreeSlot(std::uint32_t slot);
  void DrainScaled(double now);
  void DrainReal(double now);
  void Prefetch(const std::vector<Entry>& batch, std::size_t i, std::size_t due) const;
  void DrainList(std::vector<Entry>& list, std::vector<Entry>& spare, bool holdThisFrame);
  void PurgeStale(Queue q, std::vector<Entry>& heap);
  void PurgeIfStale();

  std::function<void(const std::string&)> reportError_;
  RoutineStatePool* pool_;  // lets itself go once the scheduler and the last state are gone
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Entry> scaled_, real_;  // min-heaps by (wake, seq)
  std::vector<Entry> zero_, nextFrame_, endOfFrame_;
  // Drain buffers, one per list, kept for their capacity.
  std::vector<Entry> zeroSpare_, nextSpare_, endSpare_, later_;
  std::size_t stale_[kQueues] = {};  // entries of ended routines, per heap
  std::uint64_t seq_ = 0;
  int stopping_ = 0;  // owner lists are not compacted while one is being walked
};

}  // namespace engine
