#pragma once
// Marking memory a pool keeps but no one owns, so the address sanitizer still reports a
// use of it; nothing in other builds.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define RS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RS_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef RS_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

#ifdef RS_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
inline void PoisonMemory(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
inline void UnpoisonMemory(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
inline constexpr bool kAddressSanitizer = false;
inline void PoisonMemory(void*, std::size_t) {}
inline void UnpoisonMemory(void*, std::size_t) {}
#endif

}  // namespace engine
