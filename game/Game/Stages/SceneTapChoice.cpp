/*
 * A tap goes through OnPointerClick to Choose with _answer; GiveRightAnswer takes the same path,
 * but only after HoldsRightAnswer agrees, so it never picks a wrong answer.
 */
#include "game/Game/Stages/SceneTapChoice.h"

#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void SceneTapChoice::Register(engine::Registry& r) {
  r.Add<SceneTapChoice, SceneChoice>("SceneTapChoice").Field("_answer", &SceneTapChoice::_answer);
}

void SceneTapChoice::OnPointerClick(const engine::PointerEventData& /*eventData*/) { Choose(_answer.Get()); }

bool SceneTapChoice::HoldsRightAnswer() const { return IsRight(_answer.Get()); }

bool SceneTapChoice::GiveRightAnswer() { return HoldsRightAnswer() && Choose(_answer.Get()); }

void SceneTapChoice::Gestures(std::vector<Gesture>& out) const {
  // An unset answer reports no gesture: SceneAnswers dereferences the answer unchecked.
  if (_answer) out.push_back({_answer.Get(), gameObject(), false, {}});
}
