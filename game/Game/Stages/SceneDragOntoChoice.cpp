#include "game/Game/Stages/SceneDragOntoChoice.h"

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void SceneDragOntoChoice::Register(engine::Registry& r) {
  r.Add<SceneDragOntoChoice, SceneChoice>("SceneDragOntoChoice")
      .Field("_targets", &SceneDragOntoChoice::_targets)
      .Field("_returnDuration", &SceneDragOntoChoice::_returnDuration);
}

void SceneDragOntoChoice::Awake() { _home = transform()->position(); }

void SceneDragOntoChoice::OnBeginDrag(const engine::PointerEventData& eventData) {
  // Held where the finger first pressed, not where the drag was recognised.
  engine::Vector3 p;
  _isDragging = IsOpen() && PointerOnPlane(eventData.pressPosition, p);
  if (_isDragging) _grab = transform()->position() - p;
}

void SceneDragOntoChoice::OnDrag(const engine::PointerEventData& eventData) {
  engine::Vector3 p;
  if (!_isDragging || !PointerOnPlane(eventData.position, p)) return;
  const engine::Vector3 at = p + _grab;
  transform()->SetPosition({at.x, at.y, _home.z});
}

void SceneDragOntoChoice::OnEndDrag(const engine::PointerEventData& eventData) {
  if (!_isDragging) return;
  _isDragging = false;
  engine::Vector3 p;
  ButtonAnswer* target = PointerOnPlane(eventData.position, p) ? TargetAt(p) : nullptr;
  if (target && Choose(target)) {
    const engine::Vector3 c = target->transform()->position();
    Slide(transform(), {c.x, c.y, _home.z}, _returnDuration);
    return;
  }
  Slide(transform(), _home, _returnDuration);
}

ButtonAnswer* SceneDragOntoChoice::TargetAt(engine::Vector3 world) const {
  for (const auto& t : _targets) {
    ButtonAnswer* target = t.Get();
    if (!target || !target->gameObject()->activeInHierarchy()) continue;
    const auto* rt = dynamic_cast<const engine::RectTransform*>(target->transform());
    if (!rt) continue;
    const engine::Vector3 local = rt->InverseTransformPoint(world);
    if (rt->rect().Contains({local.x, local.y})) return target;
  }
  return nullptr;
}

bool SceneDragOntoChoice::HoldsRightAnswer() const {
  for (const auto& t : _targets)
    if (IsRight(t.Get())) return true;
  return false;
}

bool SceneDragOntoChoice::GiveRightAnswer() {
  for (const auto& t : _targets) {
    ButtonAnswer* target = t.Get();
    if (!IsRight(target) || !Choose(target)) continue;
    _isDragging = false;
    const engine::Vector3 c = target->transform()->position();
    Slide(transform(), {c.x, c.y, _home.z}, _returnDuration);
    return true;
  }
  return false;
}

void SceneDragOntoChoice::Gestures(std::vector<Gesture>& out) const {
  for (const auto& t : _targets)
    if (t) out.push_back({t.Get(), gameObject(), true, t->transform()->position()});
}

void SceneDragOntoChoice::ShowHint() {
  SceneChoice::ShowHint();
  for (const auto& t : _targets)
    if (IsRight(t.Get())) t->HintVisible(true);
}

void SceneDragOntoChoice::HideHint() {
  SceneChoice::HideHint();
  for (const auto& t : _targets)
    if (t) t->HintVisible(false);
}

void SceneDragOntoChoice::OnReset() {
  _isDragging = false;
  Slide(transform(), _home, _returnDuration);
}
