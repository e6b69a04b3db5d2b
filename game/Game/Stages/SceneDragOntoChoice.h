#pragma once
// Drag a thing onto another: the thing follows the finger; let go over one of its targets
// (the target's rectangle) and it settles there and gives that target's answer. Let go
// anywhere else, or once the stage has its answer, and it slides back.

#include <vector>

#include "game/Game/Stages/SceneDragChoice.h"

class SceneDragOntoChoice : public SceneDragChoice {
 public:
  static void Register(engine::Registry& r);

  void OnEndDrag(const engine::PointerEventData& eventData) override;
  bool HoldsRightAnswer() const override;
  bool GiveRightAnswer() override;
  void Gestures(std::vector<Gesture>& out) const override;
  // The target whose rectangle holds a world point, or null.
  ButtonAnswer* TargetAt(engine::Vector3 world) const;

  // Where it may be dropped: each target's object is the drop area (its rectangle) and its
  // ButtonAnswer the answer a drop there gives.
  std::vector<engine::Ref<ButtonAnswer>> _targets;

 protected:
  void ShowHint() override;
  void HideHint() override;
};
