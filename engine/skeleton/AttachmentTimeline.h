#pragma once
// Which attachment a slot shows from each key on (none hides the slot).

#include <string>
#include <vector>

namespace engine {

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<std::string> names;  // empty: none

  // The key in force at `time`; -1 before the first.
  int KeyAt(float time) const;
};

}  // namespace engine
