#pragma once
// Memory for routine frames. Routines start and end by the thousand as objects come and
// go, and each frame is one block of the heap: a freed frame is kept, per thread and size
// class, and handed to the next routine of its class, so routines started and ended at
// their working number cost no trip to the heap and no lock.

#include <cstddef>

namespace engine {

class RoutineFrames {
 public:
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargest = 1024;  // larger frames go to the heap each time
  // Frames kept ready per class and thread at most; past it they go back to the heap.
  static constexpr std::size_t kKeptPerClass = std::size_t{1} << 16;

  // Never null: throws std::bad_alloc like operator new.
  static void* Allocate(std::size_t size);
  // `size` is the size the frame was allocated with.
  static void Release(void* p, std::size_t size) noexcept;
  // Frames of the class serving `size` kept ready on this thread; 0 for sizes not kept.
  static std::size_t Kept(std::size_t size);
};

}  // namespace engine
