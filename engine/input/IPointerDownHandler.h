#pragma once
// A component that wants pointer-down notifications on its object (or on a child
// without a handler of its own) implements this.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
