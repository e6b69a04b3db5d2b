#pragma once
// A component that wants pointer-up notifications on its object (or on a child
// without a handler of its own) implements this.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
