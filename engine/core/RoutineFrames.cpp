#include "engine/core/RoutineFrames.h"

#include <new>
#include <vector>

#include "engine/core/AddressSanitizer.h"

namespace engine {

namespace {

constexpr std::size_t kClasses = RoutineFrames::kLargest / RoutineFrames::kGranule;

bool Served(std::size_t size) { return size > 0 && size <= RoutineFrames::kLargest; }
std::size_t ClassOf(std::size_t size) { return (size - 1) / RoutineFrames::kGranule; }
std::size_t BlockBytes(std::size_t cls) { return (cls + 1) * RoutineFrames::kGranule; }

// Every kept frame is a heap block of its own: one freed on another thread than the one
// that made it simply joins that thread's cache, and a thread that ends frees its cache.
struct Cache {
  std::vector<void*> kept[kClasses];
  ~Cache();
};

// Trivially destructible, so still readable while the thread's other objects end: a
// frame freed after the cache has gone goes straight back to the heap.
thread_local bool tCacheGone = false;
thread_local Cache tCache;

Cache::~Cache() {
  tCacheGone = true;
  for (std::size_t cls = 0; cls < kClasses; ++cls)
    for (void* p : kept[cls]) {
      UnpoisonMemory(p, BlockBytes(cls));
      ::operator delete(p);
    }
}

}  // namespace

void* RoutineFrames::Allocate(std::size_t size) {
  if (!Served(size) || tCacheGone) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  std::vector<void*>& kept = tCache.kept[cls];
  // Made at the class's full size, so any frame of the class can take it later.
  if (kept.empty()) return ::operator new(BlockBytes(cls));
  void* p = kept.back();
  kept.pop_back();
  UnpoisonMemory(p, BlockBytes(cls));
  return p;
}

void RoutineFrames::Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (!Served(size) || tCacheGone) {
    ::operator delete(p);
    return;
  }
  const std::size_t cls = ClassOf(size);
  std::vector<void*>& kept = tCache.kept[cls];
  if (kept.size() >= kKeptPerClass) {
    ::operator delete(p);
    return;
  }
  try {
    kept.push_back(p);
  } catch (const std::bad_alloc&) {
    ::operator delete(p);
    return;
  }
  PoisonMemory(p, BlockBytes(cls));  // a use after the routine's end is still reported
}

std::size_t RoutineFrames::Kept(std::size_t size) {
  if (!Served(size) || tCacheGone) return 0;
  return tCache.kept[ClassOf(size)].size();
}

}  // namespace engine
