/*
 * Decides on release whether a cover was moved far enough to count as giving its answer. The
 * distance is measured from _home in x and y, and a release that Choose refuses slides home as
 * well.
 */
#include "game/Game/Stages/SceneDragAsideChoice.h"

#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void SceneDragAsideChoice::Register(engine::Registry& r) {
  r.Add<SceneDragAsideChoice, SceneDragChoice>("SceneDragAsideChoice")
      .Field("_answer", &SceneDragAsideChoice::_answer)
      .Field("_revealDistance", &SceneDragAsideChoice::_revealDistance);
}

void SceneDragAsideChoice::OnEndDrag(const engine::PointerEventData& eventData) {
  // Must come before EndDragging, as OnDrag does nothing once the drag is over.
  OnDrag(eventData);
  if (!EndDragging()) return;
  const engine::Vector3 d = transform()->position() - _home;
  // Both sides are squared to spare the root: at 1.5 the limit is 2.25, so (1, 1) falls short and
  // (1.2, 1) counts.
  const bool aside = d.x * d.x + d.y * d.y >= _revealDistance * _revealDistance;
  if (aside && Choose(_answer.Get())) return;
  SlideHome();
}

bool SceneDragAsideChoice::HoldsRightAnswer() const { return IsRight(_answer.Get()); }

bool SceneDragAsideChoice::GiveRightAnswer() {
  if (!HoldsRightAnswer() || !Choose(_answer.Get())) return false;
  // Stops a finger still holding the cover from moving it or sending it home on release.
  EndDragging();
  Slide(transform(), _home + engine::Vector3{0, _revealDistance * 1.2f, 0}, _returnDuration);
  return true;
}

void SceneDragAsideChoice::Gestures(std::vector<Gesture>& out) const {
  if (!_answer) return;
  // Straight up, a little past the distance that counts.
  const float lift = _revealDistance * 1.2f;
  out.push_back({_answer.Get(), gameObject(), true, _home + engine::Vector3{0, lift, 0}});
}
