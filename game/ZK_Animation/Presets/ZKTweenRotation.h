#pragma once
// Turns a transform (world rotation) to authored Euler angles, on game time.

#include "engine/base/Math.h"
#include "engine/core/Transform.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenRotation : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // Without a transform to turn the play is skipped.
  void Play(std::function<void()> callBack) override;

  engine::Ref<engine::Transform> targetRotation;
  // Degrees.
  engine::Vector3 rotationValue{0, 0, 0};
};

}  // namespace ZK_Animation
