#pragma once
// Where a UI rectangle lies on a screen of a given size, from its authored placement
// alone: what `check` asks of objects that are built but were never laid out (a dormant
// scene, at the content's reference screen size). Rotation and scale are left out (pop-in
// tweens start at scale 0); a child of a layout group is taken to fill its group.

#include <optional>

#include "engine/base/Math.h"

namespace engine {

class RectTransform;

// In screen pixels from the lower-left corner; none when the rectangle is not under a
// screen-space canvas (a world-space canvas, or no canvas at all).
std::optional<Rect> AuthoredScreenRect(const RectTransform& rect, Vector2 screen);

// `r` has a size above zero, finite corners, and lies inside the screen (half a pixel of slack).
bool IsInsideScreen(const Rect& r, Vector2 screen);

}  // namespace engine
