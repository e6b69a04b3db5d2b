/*
 * Grows a wait list's slot storage and moves its trailing runs, with their entries, onto another
 * list.
 */
#include "engine/core/RoutineWaitList.h"

#include <algorithm>

namespace engine {

void RoutineWaitList::Reserve(std::uint32_t count) {
  if (count > slots_.size()) slots_.resize(std::max<std::size_t>({count, 64, slots_.size() * 2}));
}

void RoutineWaitList::MoveRunsTo(std::size_t from, RoutineWaitList& to) {
  if (from >= runs_.size()) return;
  const std::uint32_t first = runs_[from].begin;
  const std::uint32_t moved = count_ - first;
  to.Reserve(to.count_ + moved);
  for (std::size_t r = from; r < runs_.size(); ++r) {
    RoutineRun run = runs_[r];
    // Offsets are rebased: with first 10 and to.count_ 4, a run beginning at 12 begins at 6.
    run.begin = run.begin - first + to.count_;
    to.runs_.push_back(run);
  }
  std::copy(slots_.begin() + first, slots_.begin() + count_, to.slots_.begin() + to.count_);
  to.count_ += moved;
  to.CloseRun();
  count_ = first;
  // Ends the bound at the cut, so the next push opens a fresh run.
  CloseRun();
  runs_.resize(from);
}

}  // namespace engine
