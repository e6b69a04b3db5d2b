#pragma once
// A component that wants to know when a press on its object (or a child without a handler
// of its own) starts to drag: the pointer moved past the event system's drag threshold.
// It goes to the object found by its drag handler (IDragHandler).

#include "engine/input/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
