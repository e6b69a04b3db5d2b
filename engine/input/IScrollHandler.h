#pragma once
// A component that wants scroll-wheel steps over its object (or a child without a handler
// of its own).

#include "engine/input/PointerEventData.h"

namespace engine {

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEventData& eventData) = 0;
};

}  // namespace engine
