#include "engine/core/RoutineFrames.h"

#include <new>

#include "engine/core/AddressSanitizer.h"

namespace engine {

namespace {

constexpr std::size_t kClasses = RoutineFrames::kLargest / RoutineFrames::kGranule;

bool Served(std::size_t size) { return size > 0 && size <= RoutineFrames::kLargest; }
std::size_t ClassOf(std::size_t size) { return (size - 1) / RoutineFrames::kGranule; }
std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * RoutineFrames::kGranule; }

// Every kept frame is a heap block of its own, kept in a list threaded through the
// blocks themselves, so keeping one is two stores and touches no other memory. One freed
// on another thread than the one that made it simply joins that thread's cache, and a
// thread that ends frees its cache.
struct Cache {
  struct Kept {
    void* head = nullptr;
    std::size_t count = 0;
  };
  Kept kept[kClasses];
  ~Cache();
};

void* Next(void* block) { return *static_cast<void**>(block); }

// Trivially destructible, so still readable while the thread's other objects end: a
// frame freed after the cache has gone goes straight back to the heap.
thread_local bool tCacheGone = false;
thread_local Cache tCache;

Cache::~Cache() {
  tCacheGone = true;
  for (std::size_t cls = 0; cls < kClasses; ++cls)
    for (void* p = kept[cls].head; p;) {
      UnpoisonMemory(p, BlockBytes(cls));
      void* next = Next(p);
      ::operator delete(p);
      p = next;
    }
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
  if (!Served(size) || tCacheGone) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  Cache::Kept& kept = tCache.kept[cls];
  // Made at the class's full size, so any frame of the class can take it later.
  if (!kept.head) return ::operator new(BlockBytes(cls));
  void* p = kept.head;
  UnpoisonMemory(p, BlockBytes(cls));
  kept.head = Next(p);
  --kept.count;
  return p;
}

void RoutineFrames::Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!Served(size) || tCacheGone) {
    ::operator delete(p);
    return;
  }
  const std::size_t cls = ClassOf(size);
  Cache::Kept& kept = tCache.kept[cls];
  if (kept.count >= kKeptPerClass) {
    ::operator delete(p);
    return;
  }
  *static_cast<void**>(p) = kept.head;
  kept.head = p;
  ++kept.count;
  PoisonMemory(p, BlockBytes(cls));  // a use after the routine's end is still reported
}

std::size_t RoutineFrames::Kept(std::size_t size) {
  if (!Served(size) || tCacheGone) return 0;
  return tCache.kept[ClassOf(size)].count;
}

}  // namespace engine
