#pragma once
// A component that wants pointer-click notifications on its object (or on a child
// without a handler of its own) implements this. A click is a press and a release over
// the same handler object.

#include "engine/input/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
