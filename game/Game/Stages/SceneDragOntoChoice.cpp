/*
 * Turns dropping the thing on one of several targets into that target's answer. OnEndDrag finds
 * the target under the finger, gives it through Choose and slides the thing onto it;
 * GiveRightAnswer does the same for a right target without a drag.
 */
#include "game/Game/Stages/SceneDragOntoChoice.h"

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void SceneDragOntoChoice::Register(engine::Registry& r) {
  r.Add<SceneDragOntoChoice, SceneDragChoice>("SceneDragOntoChoice").Field("_targets", &SceneDragOntoChoice::_targets);
}

void SceneDragOntoChoice::OnEndDrag(const engine::PointerEventData& eventData) {
  if (!EndDragging()) return;
  engine::Vector3 p;
  ButtonAnswer* target = PointerOnPlane(eventData.position, p) ? TargetAt(p) : nullptr;
  if (target && Choose(target)) {
    // Only x and y come from the target; the thing keeps its own depth.
    const engine::Vector3 c = target->transform()->position();
    Slide(transform(), {c.x, c.y, _home.z}, _returnDuration);
    return;
  }
  SlideHome();
}

// The first target in list order wins where two overlap. The point is tested in the target's own
// space, so its rotation and scale count.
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
    // Choose refuses while closed, so the loop then runs out and false is returned.
    if (!IsRight(target) || !Choose(target)) continue;
    EndDragging();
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

// Clears the hint on each target, right or not, and also runs when no hint was shown.
void SceneDragOntoChoice::HideHint() {
  SceneChoice::HideHint();
  for (const auto& t : _targets)
    if (t) t->HintVisible(false);
}
