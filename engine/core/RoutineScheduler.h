#pragma once
// Owns every running routine of a World and resumes them at the right frame phase.

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
 public:
  explicit RoutineScheduler(std::function<void(const std::string&)> reportError);
  ~RoutineScheduler();

  RoutineHandle Start(Component* owner, Routine routine);
  // Starts `child` for the routine `parent`; false when the child ended at once.
  bool StartChild(Routine::Handle parent, Routine::Handle child);
  void Stop(const std::shared_ptr<RoutineState>& state);
  void StopAll(std::vector<std::shared_ptr<RoutineState>>& owned);

  void WaitScaled(RoutineState* s, double wakeTime);
  void WaitRealtime(RoutineState* s, double wakeTime);
  void WaitEndOfFrame(RoutineState* s);
  void WaitNextFrame(RoutineState* s);

  // Frame phases.
  void ResumeFrameWaits(double scaledTime, double realTime);
  void ResumeEndOfFrame();

  double scaledNow = 0;
  int currentFrame = 0;  // a wait never ends in the frame it began
  double realNow = 0;
  size_t WaitingCount() const { return scaled_.size() + real_.size() + nextFrame_.size() + endOfFrame_.size(); }
  void ReportError(const std::string& message) { reportError_(message); }

 private:
  struct Entry {
    double wake;
    uint64_t seq;
    int frame;
    std::shared_ptr<RoutineState> state;
    uint64_t token;
    bool operator>(const Entry& o) const { return wake != o.wake ? wake > o.wake : seq > o.seq; }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

  std::shared_ptr<RoutineState> Shared(RoutineState* s);
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Finish(const std::shared_ptr<RoutineState>& s);
  void DrainHeap(Heap& heap, double now);
  void DrainList(std::vector<Entry>& list);

  std::function<void(const std::string&)> reportError_;
  Heap scaled_, real_;
  std::vector<Entry> nextFrame_, endOfFrame_;
  uint64_t seq_ = 0;
};

}  // namespace engine
