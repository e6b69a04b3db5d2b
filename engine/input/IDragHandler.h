#pragma once
// A component that follows a press on its object (or a child without a handler of its own)
// once it drags: told on every move after the drag threshold is passed. The first object
// upward with one of these is the press's drag target.

#include "engine/input/PointerEventData.h"

namespace engine {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
