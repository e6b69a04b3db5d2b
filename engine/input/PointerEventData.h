#pragma once
// What a pointer handler is told about the press, drag or wheel step it is handling.

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"

namespace engine {

struct PointerEventData {
  int button = 0;
  Vector2 position;              // screen pixels now
  Vector2 pressPosition;         // screen pixels where the press began
  Vector2 delta;                 // screen pixels moved since the previous pointer event of this press
  Vector2 scrollDelta;           // wheel steps (y up is away from the user; x to the right)
  Ref<GameObject> pointerEnter;  // the topmost object under the pointer now (none: nothing)
  Ref<GameObject> pointerPress;  // the object whose handler took the press (cleared when a drag takes it over)
  Ref<GameObject> pointerDrag;   // the object whose drag handler follows this press
  Vector3 worldPosition;         // the pointer on the plane of the hit object's canvas
  int clickCount = 0;
  bool dragging = false;  // the press moved past the drag threshold
};

}  // namespace engine
