#include "engine/core/RoutineFrames.h"

#include <new>

namespace engine {

thread_local constinit RoutineFrames::List tRoutineFrameLists[RoutineFrames::kClasses] = {};

namespace {

void* Next(void* block) { return *static_cast<void**>(block); }

// What frees the thread's kept frames when it ends. Made on the thread's first keep; a
// frame freed on another thread than the one that made it simply joins that thread's
// cache.
struct Owner {
  Owner();
  ~Owner();
};

// Plain, so still readable while the thread's other objects end: a frame freed after
// the cache has gone goes straight back to the heap.
thread_local constinit bool tCacheMade = false;
thread_local constinit bool tCacheGone = false;

Owner::Owner() {
  tCacheMade = true;
  for (RoutineFrames::List& list : tRoutineFrameLists) list.room = RoutineFrames::kKeptPerClass;
}

Owner::~Owner() {
  tCacheGone = true;
  for (std::size_t cls = 0; cls < RoutineFrames::kClasses; ++cls) {
    RoutineFrames::List& list = tRoutineFrameLists[cls];
    for (void* p = list.head; p;) {
      UnpoisonMemory(p, RoutineFrames::BlockBytes(cls));
      void* next = Next(p);
      ::operator delete(p);
      p = next;
    }
    list = RoutineFrames::List{};
  }
}

}  // namespace

void* RoutineFrames::AllocateSlow(std::size_t size) {
  if (size == 0 || size > kLargest || tCacheGone) return ::operator new(size);
  return ::operator new(BlockBytes(ClassOf(size)));
}

void RoutineFrames::ReleaseSlow(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargest || tCacheGone || tCacheMade) {  // made: this class is full
    ::operator delete(p);
    return;
  }
  thread_local Owner owner;  // the thread's first keep
  Release(p, size);
}

std::size_t RoutineFrames::Kept(std::size_t size) {
  if (size == 0 || size > kLargest || !tCacheMade || tCacheGone) return 0;
  return kKeptPerClass - tRoutineFrameLists[ClassOf(size)].room;
}

}  // namespace engine
