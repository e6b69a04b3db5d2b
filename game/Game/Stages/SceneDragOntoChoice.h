#pragma once
// Drag a thing onto another: the thing follows the finger; let go over one of its targets
// (the target's rectangle) and it settles there and gives that target's answer. Let go
// anywhere else, or once the stage has its answer, and it slides back.

#include <vector>

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "game/Game/Stages/SceneChoice.h"

class SceneDragOntoChoice : public SceneChoice,
                            public engine::IBeginDragHandler,
                            public engine::IDragHandler,
                            public engine::IEndDragHandler {
 public:
  static void Register(engine::Registry& r);

  void Awake() override;
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  bool HoldsRightAnswer() const override;
  bool GiveRightAnswer() override;
  void Gestures(std::vector<Gesture>& out) const override;
  // The target whose rectangle holds a world point, or null.
  ButtonAnswer* TargetAt(engine::Vector3 world) const;

  // Where it may be dropped: each target's object is the drop area (its rectangle) and its
  // ButtonAnswer the answer a drop there gives.
  std::vector<engine::Ref<ButtonAnswer>> _targets;
  float _returnDuration = 0.25f;

 protected:
  void ShowHint() override;
  void HideHint() override;
  void OnReset() override;

 private:
  engine::Vector3 _home;
  engine::Vector3 _grab;
  bool _isDragging = false;
};
