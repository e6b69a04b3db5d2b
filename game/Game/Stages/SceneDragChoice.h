#pragma once
// A thing in the scene the player drags: it follows the finger from where it was pressed,
// on its own plane, and what a release means is the kind's (`OnEndDrag`). It slides home
// (`_returnDuration`) when a release gives no answer, and on a second chance.

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "game/Game/Stages/SceneChoice.h"

class SceneDragChoice : public SceneChoice,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  static void Register(engine::Registry& r);

  void Awake() override;
  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;

  float _returnDuration = 0.25f;

 protected:
  // Ends a drag in progress; false when none was.
  bool EndDragging();
  void SlideHome() { Slide(transform(), _home, _returnDuration); }
  void OnReset() override;

  engine::Vector3 _home;

 private:
  engine::Vector3 _grab;  // the thing's position less the finger's, as the drag began
  bool _isDragging = false;
};
