#pragma once
// The slots of the routines waiting in one list, in the order they joined, grouped in
// runs: entries that joined alike as far as their turn goes, which the run keeps once.
// A push checks one bound: the end of the storage, or the end of a run once closed, so
// opening runs costs the usual push nothing.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

struct RoutineRun {
  double wake;
  std::uint64_t seq;
  int frame;
  std::uint32_t begin;  // its first entry
};

class RoutineWaitList {
 public:
  // Appends `slot`, to a run `open()` returns when the last one is closed.
  template <class OpenRun>
  [[gnu::always_inline]] void Push(std::uint32_t slot, OpenRun&& open) {
    if (count_ == limit_) [[unlikely]] {
      if (closed_) {
        // Built in place: a run handed to a call is written in halves and read whole.
        runs_.push_back(open());
        runs_.back().begin = count_;
        closed_ = false;
      }
      Reserve(count_ + 1);
      limit_ = static_cast<std::uint32_t>(slots_.size());
    }
    slots_[count_++] = slot;
  }
  // The next push starts a run.
  void CloseRun() {
    limit_ = count_;
    closed_ = true;
  }

  std::uint32_t size() const { return count_; }
  const std::uint32_t* data() const { return slots_.data(); }
  const std::vector<RoutineRun>& runs() const { return runs_; }
  // The end of run `r`: the start of the next, or of the list's end.
  std::uint32_t EndOf(std::size_t r) const { return r + 1 < runs_.size() ? runs_[r + 1].begin : count_; }

  void Clear() {
    count_ = limit_ = 0;
    closed_ = true;
    runs_.clear();
  }
  bool empty() const { return count_ == 0; }
  void Swap(RoutineWaitList& o) noexcept {
    slots_.swap(o.slots_);
    std::swap(count_, o.count_);
    std::swap(limit_, o.limit_);
    std::swap(closed_, o.closed_);
    runs_.swap(o.runs_);
  }
  // Moves the runs from `from` on, with their entries, to the end of `to`, closed there.
  void MoveRunsTo(std::size_t from, RoutineWaitList& to);

 private:
  void Reserve(std::uint32_t count);

  std::vector<std::uint32_t> slots_;  // its size is the capacity: `count_` are in use
  std::uint32_t count_ = 0, limit_ = 0;
  bool closed_ = true;
  std::vector<RoutineRun> runs_;
};

}  // namespace engine
