#pragma once
// What a pointer handler is told about the press it is handling.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
  int button = 0;
  Vector2 position;              // screen pixels now
  Vector2 pressPosition;         // screen pixels where the press began
  Ref<GameObject> pointerEnter;  // the topmost object under the pointer now (none: nothing)
  Ref<GameObject> pointerPress;  // the object whose handler took the press
  Vector3 worldPosition;         // the pointer on the plane of the hit object's canvas
  int clickCount = 0;
};

}  // namespace engine
