#pragma once
// Drag a thing aside to find what is under it: the cover follows the finger; let go far
// enough from where it lay (`_revealDistance`, world units) and it stays aside and gives
// its answer (right when what it hid is what the question asks for). Let go short of
// that, or once the stage has its answer, and it slides back.

#include "game/Game/Stages/SceneDragChoice.h"

class SceneDragAsideChoice : public SceneDragChoice {
 public:
  static void Register(engine::Registry& r);

  void OnEndDrag(const engine::PointerEventData& eventData) override;
  bool HoldsRightAnswer() const override;
  bool GiveRightAnswer() override;
  void Gestures(std::vector<Gesture>& out) const override;

  engine::Ref<ButtonAnswer> _answer;
  float _revealDistance = 1.5f;
};
