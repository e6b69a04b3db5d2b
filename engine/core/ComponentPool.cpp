/*
 * Serves small blocks from slabs of equal slots, with a separate set of slabs for each size class
 * and a bitmap of free slots in each slab. Allocate takes the lowest free slot of the first slab
 * that has one, adding a slab when all are full. Release finds the slab again by address and sets
 * the slot's bit. One mutex guards all classes, and emptied slabs are kept for later components.
 */
#include "engine/core/ComponentPool.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/core/AddressSanitizer.h"

namespace engine {

namespace {

// 1024 / 16 gives 64 classes; class 0 serves up to 16 bytes, class 63 up to 1024.
constexpr std::size_t kClasses = ComponentPool::kLargest / ComponentPool::kGranule;
constexpr std::size_t kSlabBytes = 64 * 1024;
// A floor the present sizes do not reach: the largest slot, 1024 bytes, still fits 64 times in a
// slab, or 62 times with the 32-byte gap.
constexpr std::size_t kMinSlots = 16;
// A poisoned gap after every slot, so the address sanitizer still sees a component
// overrun into its neighbour; free slots are poisoned whole.
constexpr std::size_t kGap = kAddressSanitizer ? 32 : 0;

// A run of equal slots; a set bit is a free slot.
struct Slab {
  char* begin = nullptr;
  std::size_t slots = 0;
  std::size_t freeSlots = 0;
  // Bit b of word w stands for slot w * 64 + b.
  std::vector<std::uint64_t> freeBits;
};

// Slabs in address order, and the lowest free slot handed out first: components made
// one after another lie in ascending addresses however the earlier ones were released.
struct SizeClass {
  std::vector<std::unique_ptr<Slab>> slabs;
  // A lower bound, not an exact answer: the slab it names may be full, and it equals slabs.size()
  // when none is left to try.
  std::size_t firstWithFree = 0;  // no slab before this one has a free slot
  std::size_t inUse = 0;
};

struct Pools {
  std::mutex mutex;
  SizeClass classes[kClasses];
};

Pools& ThePools() {
  // Never destroyed: a component that outlives static destruction still has a home.
  static Pools* pools = new Pools;
  return *pools;
}

// Rounds up to whole granules: 1 to 16 bytes give class 0, 17 gives class 1. Size 0 counts as 1,
// since subtracting from 0 would wrap around.
std::size_t ClassOf(std::size_t size) { return (std::max<std::size_t>(size, 1) - 1) / ComponentPool::kGranule; }
std::size_t SlotBytes(std::size_t cls) { return (cls + 1) * ComponentPool::kGranule + kGap; }

Slab& AddSlab(SizeClass& sc, std::size_t slotBytes) {
  auto slab = std::make_unique<Slab>();
  slab->slots = std::max(kMinSlots, kSlabBytes / slotBytes);
  slab->freeSlots = slab->slots;
  slab->freeBits.assign((slab->slots + 63) / 64, ~std::uint64_t{0});
  // Clears the bits past the last slot, which Allocate would otherwise hand out beyond the slab's
  // end. With 48-byte slots a slab has 1365, so 22 words are used and the last keeps only its low
  // 21 bits.
  if (slab->slots % 64) slab->freeBits.back() = (std::uint64_t{1} << (slab->slots % 64)) - 1;
  slab->begin = static_cast<char*>(::operator new(slab->slots* slotBytes));
  PoisonMemory(slab->begin, slab->slots * slotBytes);
  Slab* raw = slab.get();
  // Keeps the slabs sorted by address, which the search in Release depends on.
  auto at = std::upper_bound(sc.slabs.begin(), sc.slabs.end(), raw->begin,
                             [](const char* p, const std::unique_ptr<Slab>& s) { return p < s->begin; });
  const auto index = static_cast<std::size_t>(at - sc.slabs.begin());
  // Slab does not free `begin` itself, so a failed insert has to release the memory here.
  try {
    sc.slabs.insert(at, std::move(slab));
  } catch (...) {
    ::operator delete(raw->begin);
    throw;
  }
  // The new slab may sort before full ones. With three full slabs the hint is 3; if the new one
  // lands first, it drops to 0.
  sc.firstWithFree = std::min(sc.firstWithFree, index);
  return *raw;
}

}  // namespace

void* ComponentPool::Allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t cls = ClassOf(size);
  const std::size_t slotBytes = SlotBytes(cls);
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  SizeClass& sc = pools.classes[cls];
  while (sc.firstWithFree < sc.slabs.size() && sc.slabs[sc.firstWithFree]->freeSlots == 0) ++sc.firstWithFree;
  Slab& slab = sc.firstWithFree < sc.slabs.size() ? *sc.slabs[sc.firstWithFree] : AddSlab(sc, slotBytes);
  // The slab has a free slot, so some word is nonzero and the scan ends within the bitmap.
  std::size_t word = 0;
  while (slab.freeBits[word] == 0) ++word;
  const auto bit = static_cast<std::size_t>(__builtin_ctzll(slab.freeBits[word]));
  // Clears the lowest set bit, the one just found: 1100 in binary gives bit 2 and leaves 1000.
  slab.freeBits[word] &= slab.freeBits[word] - 1;
  --slab.freeSlots;
  ++sc.inUse;
  char* p = slab.begin + (word * 64 + bit) * slotBytes;
  // Only the requested bytes are opened: a 20-byte component in a 32-byte slot leaves the last 12
  // poisoned.
  UnpoisonMemory(p, size);
  return p;
}

void ComponentPool::Release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  // The block carries no header, so its class is worked out from `size` again; a size of another
  // class would search the wrong slabs.
  const std::size_t cls = ClassOf(size);
  const std::size_t slotBytes = SlotBytes(cls);
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  SizeClass& sc = pools.classes[cls];
  auto* at = static_cast<char*>(p);
  // Finds the first slab that begins after the block; the one before it is the only one that can
  // hold it.
  auto it = std::upper_bound(sc.slabs.begin(), sc.slabs.end(), at,
                             [](const char* q, const std::unique_ptr<Slab>& s) { return q < s->begin; });
  assert(it != sc.slabs.begin() && "releasing a block the component pool did not hand out");
  if (it == sc.slabs.begin()) return;
  --it;
  Slab& slab = **it;
  const auto offset = static_cast<std::size_t>(at - slab.begin);
  const std::size_t slot = offset / slotBytes;
  assert(slot < slab.slots && offset % slotBytes == 0 && "releasing a block the component pool did not hand out");
  if (slot >= slab.slots) return;
  std::uint64_t& word = slab.freeBits[slot / 64];
  const std::uint64_t mask = std::uint64_t{1} << (slot % 64);
  assert(!(word & mask) && "component released twice");
  // Asserts are gone when NDEBUG is defined; this return then keeps the counts from changing twice
  // for one slot.
  if (word & mask) return;
  word |= mask;
  ++slab.freeSlots;
  --sc.inUse;
  // Moves the hint back so that the freed slot is considered before those in later slabs.
  sc.firstWithFree = std::min(sc.firstWithFree, static_cast<std::size_t>(it - sc.slabs.begin()));
  PoisonMemory(p, slotBytes);
}

std::size_t ComponentPool::SlotsInUse(std::size_t size) {
  if (size > kLargest) return 0;
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  return pools.classes[ClassOf(size)].inUse;
}

std::size_t ComponentPool::SlotsFree(std::size_t size) {
  if (size > kLargest) return 0;
  Pools& pools = ThePools();
  std::lock_guard lock(pools.mutex);
  std::size_t free = 0;
  // Added up on request, as only the slots in use have a running count. Sizes of one class share
  // the answer, so 17 and 32 give the same number.
  for (auto& slab : pools.classes[ClassOf(size)].slabs) free += slab->freeSlots;
  return free;
}

}  // namespace engine
