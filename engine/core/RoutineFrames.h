#pragma once
// Memory for routine frames. Routines start and end by the thousand as objects come and
// go, and each frame is one block of the heap: a freed frame is kept, per thread and size
// class, and handed to the next routine of its class, so routines started and ended at
// their working number cost no trip to the heap and no lock.

#include <cstddef>

#include "engine/core/AddressSanitizer.h"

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

  // One class's kept frames, listed through the blocks themselves. `room` is what the
  // class may still keep: 0 on a thread that has kept none yet (its first keep sets the
  // thread up to free them when it ends) and once the thread's cache has gone.
  struct List {
    void* head = nullptr;
    std::size_t room = 0;
  };
  static constexpr std::size_t kClasses = kLargest / kGranule;
  static constexpr std::size_t ClassOf(std::size_t size) { return (size - 1) / kGranule; }
  static constexpr std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * kGranule; }

 private:
  static void* AllocateSlow(std::size_t size);
  static void ReleaseSlow(void* p, std::size_t size) noexcept;
};

// Plain and constant-initialised, so the inline paths below reach it without a call.
extern thread_local constinit RoutineFrames::List tRoutineFrameLists[RoutineFrames::kClasses];

// Inline, so a frame's size, a constant where a routine ends, picks its class as it is
// compiled: keeping a frame is then what a bare free list costs.
inline void* RoutineFrames::Allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return AllocateSlow(size);
  const std::size_t cls = ClassOf(size);
  List& list = tRoutineFrameLists[cls];
  void* p = list.head;
  if (!p) return AllocateSlow(size);  // made at the class's full size, so any frame of the class can take it later
  UnpoisonMemory(p, BlockBytes(cls));
  list.head = *static_cast<void**>(p);
  ++list.room;
  return p;
}

inline void RoutineFrames::Release(void* p, std::size_t size) noexcept {
  if (!p || size == 0 || size > kLargest) return ReleaseSlow(p, size);
  const std::size_t cls = ClassOf(size);
  List& list = tRoutineFrameLists[cls];
  if (list.room == 0) return ReleaseSlow(p, size);
  *static_cast<void**>(p) = list.head;
  list.head = p;
  --list.room;
  PoisonMemory(p, BlockBytes(cls));  // a use after the routine's end is still reported
}

}  // namespace engine
