#pragma once
// Drag a thing aside to find what is under it: the cover follows the finger; let go far
// enough from where it lay (`_revealDistance`, world units) and it stays aside and gives
// its answer (right when what it hid is what the question asks for). Let go short of
// that, or once the stage has its answer, and it slides back.

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "game/Game/Stages/SceneChoice.h"

class SceneDragAsideChoice : public SceneChoice,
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

  engine::Ref<ButtonAnswer> _answer;
  float _revealDistance = 1.5f;
  float _returnDuration = 0.25f;

 protected:
  void OnReset() override;

 private:
  engine::Vector3 _home;
  engine::Vector3 _grab;  // the cover's position less the finger's, as the drag began
  bool _isDragging = false;
};
