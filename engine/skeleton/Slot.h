#pragma once
// A slot of a posed skeleton: what it shows and its colour.

#include "engine/base/Math.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/SlotData.h"

namespace engine {

struct Slot {
  const SlotData* data = nullptr;
  int bone = 0;
  const RegionAttachment* attachment = nullptr;  // none: not drawn
  Color color;
};

}  // namespace engine
