#pragma once
// Tap the right thing in the scene: a tap on this thing (its ray-target graphic, on a
// world-space canvas) gives its answer.

#include "engine/input/IPointerClickHandler.h"
#include "game/Game/Stages/SceneChoice.h"

class SceneTapChoice : public SceneChoice, public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void OnPointerClick(const engine::PointerEventData& eventData) override;
  bool HoldsRightAnswer() const override;
  bool GiveRightAnswer() override;
  void Gestures(std::vector<Gesture>& out) const override;

  // The answer this thing gives.
  engine::Ref<ButtonAnswer> _answer;
};
