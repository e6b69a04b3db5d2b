#pragma once
// Sends the world's pointer events to UI handlers. Each press is raycast against every
// active graphic that takes the pointer (raycastTarget, and not under a canvas group
// that lets rays through) on every active canvas; the topmost one is hit: overlay
// canvases above camera canvases, then the higher sortingOrder, then the graphic later
// in the hierarchy (drawn later). The hit object and its ancestors are searched for the
// first object with an enabled handler of each kind, and every such handler on that
// object is told:
//  - pointer down: the down handler under the press;
//  - pointer up: the up handler found from the press, wherever the pointer is released;
//  - pointer click: the click handler under the press, when the release is over the same
//    click handler object and the press did not drag;
//  - drag: the press's drag target is the first object upward with an IDragHandler. Once
//    the pointer has moved dragThreshold pixels from the press, the target is told begin
//    drag and then drag on every move, and end drag on release. A drag cancels the click;
//    when the pressed object is another one, it is told pointer up as the drag begins (a
//    button in a scrolling list lets go when the list takes the finger);
//  - scroll: each wheel step goes to the first scroll handler under the pointer.

#include <tuple>

#include "engine/base/Math.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class Graphic;
class World;

class EventSystem {
 public:
  // The world's event system service (std::logic_error when it is not installed).
  static EventSystem& Of(World& world);
  // Installs the service (and Input) and takes the world's pointer events from Input;
  // calling it again does nothing.
  static void Install(World& world);

  // The topmost graphic that takes the pointer at a screen position, or null; `worldPoint`
  // receives the point on the hit canvas's plane.
  Graphic* Raycast(Vector2 screenPixels, Vector3* worldPoint = nullptr);
  // The object a press now would go to: the topmost hit, or null.
  GameObject* ObjectUnder(Vector2 screenPixels);
  bool isPressing() const { return pressing_; }
  bool isDragging() const { return pressing_ && data_.dragging; }
  // Screen pixels a press must move before it counts as a drag.
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  void HandlePointer(const Input::Event& e);

 private:
  struct RaycastState {
    using Key = std::tuple<int, float, int, int>;  // overlay, camera depth, sortingOrder, tree index
    Vector2 screen;
    Graphic* best = nullptr;
    Key bestKey{};
    Vector3 bestPoint;
    int index = 0;
  };
  static void RaycastTree(GameObject* go, RaycastState& st);
  void PointerDown(Vector2 p);
  void PointerUp(Vector2 p);
  void PointerMove(Vector2 p);
  void Scroll(Vector2 p, Vector2 delta);

  World* world_ = nullptr;
  bool pressing_ = false;
  float dragThreshold_ = 10;
  PointerEventData data_;  // the press in progress
  Ref<GameObject> upTarget_;
  Ref<GameObject> clickTarget_;
};

}  // namespace engine
