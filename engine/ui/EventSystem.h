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
//    click handler object.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class Graphic;
class World;

class EventSystem {
 public:
  static EventSystem& Of(World& world);
  // Takes the world's pointer events from Input; calling it again does nothing.
  static void Install(World& world);

  // The topmost graphic that takes the pointer at a screen position, or null; `worldPoint`
  // receives the point on the hit canvas's plane.
  Graphic* Raycast(Vector2 screenPixels, Vector3* worldPoint = nullptr);
  // The object a press now would go to: the topmost hit, or null.
  GameObject* ObjectUnder(Vector2 screenPixels);
  bool isPressing() const { return pressing_; }

  void HandlePointer(const Input::Event& e);

 private:
  void PointerDown(Vector2 p);
  void PointerUp(Vector2 p);

  World* world_ = nullptr;
  bool installed_ = false;
  bool pressing_ = false;
  Vector2 pressPosition_;
  Ref<GameObject> pressPointer_;  // the object that took the press
  Ref<GameObject> upTarget_;
  Ref<GameObject> clickTarget_;
};

}  // namespace engine
