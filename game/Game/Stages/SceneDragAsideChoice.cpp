#include "game/Game/Stages/SceneDragAsideChoice.h"

#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void SceneDragAsideChoice::Register(engine::Registry& r) {
  r.Add<SceneDragAsideChoice, SceneChoice>("SceneDragAsideChoice")
      .Field("_answer", &SceneDragAsideChoice::_answer)
      .Field("_revealDistance", &SceneDragAsideChoice::_revealDistance)
      .Field("_returnDuration", &SceneDragAsideChoice::_returnDuration);
}

void SceneDragAsideChoice::Awake() { _home = transform()->position(); }

void SceneDragAsideChoice::OnBeginDrag(const engine::PointerEventData& eventData) {
  // Held where the finger first pressed, not where the drag was recognised.
  engine::Vector3 p;
  _isDragging = IsOpen() && PointerOnPlane(eventData.pressPosition, p);
  if (_isDragging) _grab = transform()->position() - p;
}

void SceneDragAsideChoice::OnDrag(const engine::PointerEventData& eventData) {
  engine::Vector3 p;
  if (!_isDragging || !PointerOnPlane(eventData.position, p)) return;
  const engine::Vector3 at = p + _grab;
  transform()->SetPosition({at.x, at.y, _home.z});
}

void SceneDragAsideChoice::OnEndDrag(const engine::PointerEventData& eventData) {
  if (!_isDragging) return;
  _isDragging = false;
  OnDrag(eventData);
  const engine::Vector3 d = transform()->position() - _home;
  const bool aside = d.x * d.x + d.y * d.y >= _revealDistance * _revealDistance;
  if (aside && Choose(_answer.Get())) return;
  Slide(transform(), _home, _returnDuration);
}

bool SceneDragAsideChoice::HoldsRightAnswer() const { return IsRight(_answer.Get()); }

bool SceneDragAsideChoice::GiveRightAnswer() {
  if (!HoldsRightAnswer() || !Choose(_answer.Get())) return false;
  _isDragging = false;
  Slide(transform(), _home + engine::Vector3{0, _revealDistance * 1.2f, 0}, _returnDuration);
  return true;
}

void SceneDragAsideChoice::Gestures(std::vector<Gesture>& out) const {
  if (!_answer) return;
  // Straight up, a little past the distance that counts.
  const float lift = _revealDistance * 1.2f;
  out.push_back({_answer.Get(), gameObject(), true, _home + engine::Vector3{0, lift, 0}});
}

void SceneDragAsideChoice::OnReset() {
  _isDragging = false;
  Slide(transform(), _home, _returnDuration);
}
