#pragma once
// Scales a transform (local scale) to an authored value.

#include "engine/base/Math.h"
#include "engine/core/Transform.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenScale : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // Without a transform to scale the play is skipped.
  void Play(std::function<void()> callBack) override;

  engine::Ref<engine::Transform> targetScale;
  engine::Vector3 valueScale{0, 0, 0};
};

}  // namespace ZK_Animation
