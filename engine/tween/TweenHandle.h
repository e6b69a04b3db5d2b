#pragma once
// Names one tween of a TweenEngine. A plain value: keep it as long as you like. Once the
// tween completes or is killed its slot may be reused with a new generation, so an old
// handle never reaches the new tween; the engine simply ignores it.

#include <cstdint>

namespace engine {

struct TweenHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: none; real tweens start at 1

  // No tween was ever named. A handle that is not none may still name a finished tween;
  // ask TweenEngine::IsActive for that.
  constexpr bool IsNone() const { return generation == 0; }
  void Reset() { *this = TweenHandle{}; }
  friend constexpr bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

}  // namespace engine
