#pragma once
// A slot: where on which bone an attachment is drawn, in setup draw order.

#include <string>

#include "engine/base/Math.h"

namespace engine {

enum class SkeletonBlend { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  // Shown in the setup pose; empty for none.
  std::string attachmentName;
  Color color;
  SkeletonBlend blend = SkeletonBlend::Normal;
};

}  // namespace engine
