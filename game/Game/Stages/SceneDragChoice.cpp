/*
 * Moves the thing with the finger and remembers where it belongs. Awake records _home, OnBeginDrag
 * the offset from the finger, and OnDrag applies that offset; derived classes end the drag with
 * EndDragging.
 */
#include "game/Game/Stages/SceneDragChoice.h"

#include "engine/reflect/Registry.h"

void SceneDragChoice::Register(engine::Registry& r) {
  r.Add<SceneDragChoice, SceneChoice>("SceneDragChoice").Field("_returnDuration", &SceneDragChoice::_returnDuration);
}

void SceneDragChoice::Awake() { _home = transform()->position(); }

void SceneDragChoice::OnBeginDrag(const engine::PointerEventData& eventData) {
  // Held where the finger first pressed, not where the drag was recognised.
  engine::Vector3 p;
  _isDragging = IsOpen() && PointerOnPlane(eventData.pressPosition, p);
  if (_isDragging) _grab = transform()->position() - p;
}

void SceneDragChoice::OnDrag(const engine::PointerEventData& eventData) {
  engine::Vector3 p;
  if (!_isDragging || !PointerOnPlane(eventData.position, p)) return;
  // A thing that lay 1 to the right of the finger is at 8 when the finger is at 7.
  const engine::Vector3 at = p + _grab;
  transform()->SetPosition({at.x, at.y, _home.z});
}

// The old state is returned so that a release is acted on once.
bool SceneDragChoice::EndDragging() {
  const bool was = _isDragging;
  _isDragging = false;
  return was;
}

void SceneDragChoice::OnReset() {
  _isDragging = false;
  SlideHome();
}
