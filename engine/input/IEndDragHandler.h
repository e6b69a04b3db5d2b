#pragma once
// A component that wants to know when a drag it followed ends (the pointer was released).
// It goes to the drag target found by IDragHandler.

#include "engine/input/PointerEventData.h"

namespace engine {

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
