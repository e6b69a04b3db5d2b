#pragma once
// Which attachment a slot shows from each key on (none hides the slot).

#include <string>
#include <vector>

namespace engine {

struct RegionAttachment;

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<std::string> names;  // empty: none
  // Per key, what the default skin shows under the name, found once when read.
  std::vector<const RegionAttachment*> defaultAttachments;

  // The key in force at `time`; -1 before the first.
  int KeyAt(float time) const;
};

}  // namespace engine
