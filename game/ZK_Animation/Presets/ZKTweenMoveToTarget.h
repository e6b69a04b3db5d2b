#pragma once
// Moves one transform to where another one is (world positions), on game time.

#include "engine/core/Transform.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenMoveToTarget : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // The tween heads for the target's position at play time; the completion snaps the
  // mover to where the target is by then. Without a mover or a target the play is
  // skipped.
  void Play(std::function<void()> callBack) override;

  engine::Ref<engine::Transform> move;
  engine::Ref<engine::Transform> target;
  // At completion put the mover at depth 0.
  bool killZ = false;
};

}  // namespace ZK_Animation
