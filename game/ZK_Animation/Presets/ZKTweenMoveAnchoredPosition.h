#pragma once
// Moves a UI rectangle's anchored position to an authored point.

#include "engine/base/Math.h"
#include "engine/core/RectTransform.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenMoveAnchoredPosition : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // Without a rectangle to move the play is skipped.
  void Play(std::function<void()> callBack) override;

  engine::Ref<engine::RectTransform> rectMove;
  engine::Vector2 targetPoint{0, 0};
};

}  // namespace ZK_Animation
