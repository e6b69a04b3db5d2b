#pragma once
// Fades a canvas group to an authored alpha and, unless told otherwise, makes the group
// take input only when that alpha is full.

#include "engine/ui/CanvasGroup.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenCanvasGroup : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  void Play(std::function<void()> callBack) override;

  // The group to fade; one is added to this object on first use when none is set.
  engine::CanvasGroup* GetCanvas();
  // Blocks rays and takes input only at full opacity.
  void VisibleRaycastTarget(float value);

  // True: the group's ray and input flags are left alone.
  bool prevCanvasInteractable = false;
  float alphaValue = 0;
  engine::Ref<engine::CanvasGroup> target;
};

}  // namespace ZK_Animation
