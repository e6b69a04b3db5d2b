#pragma once
// A data asset a scrolling list reads its items from: one object per item, in order.
// Every reader gets the very same list.

#include <vector>

#include "engine/core/Payload.h"

class IEnhancedScrollerDataContainer {
 public:
  virtual ~IEnhancedScrollerDataContainer() = default;
  virtual std::vector<engine::Payload>& EnhancedScrollerDataContainer() = 0;
};
