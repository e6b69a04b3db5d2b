#pragma once
// The order slots are drawn in from each key on.

#include <vector>

namespace engine {

struct DrawOrderTimeline {
  std::vector<float> times;
  // Per key, slot indices first drawn first; empty for the setup order.
  std::vector<std::vector<int>> orders;

  int KeyAt(float time) const;
};

}  // namespace engine
