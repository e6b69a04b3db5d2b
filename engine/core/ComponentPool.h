#pragma once
// Memory for components, by size class. Components of one type come from one class and
// lie together in the order they were made, so a frame that visits them walks memory as
// it would an array instead of hopping between each object's other allocations.

#include <cstddef>

namespace engine {

class ComponentPool {
 public:
  // Slots are this many bytes apart at least; larger blocks go to the global heap.
  static constexpr std::size_t kGranule = 16;
  static constexpr std::size_t kLargest = 1024;

  // Never null: throws std::bad_alloc like operator new.
  static void* Allocate(std::size_t size);
  // `size` is the size the block was allocated with.
  static void Release(void* p, std::size_t size) noexcept;

  // Slots of the class serving `size` handed out and not yet released, and slots it
  // holds ready; 0 for sizes the pool does not serve.
  static std::size_t SlotsInUse(std::size_t size);
  static std::size_t SlotsFree(std::size_t size);
};

}  // namespace engine
