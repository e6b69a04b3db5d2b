/*
 * Converts the authored angles to one quaternion and tweens the transform's world rotation to it
 * through the base class's PlayTween.
 */
#include "game/ZK_Animation/Presets/ZKTweenRotation.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenRotation::Register(engine::Registry& r) {
  r.Add<ZKTweenRotation, ZKTweenAnimation>("ZK_Animation::ZKTweenRotation")
      .Field("targetRotation", &ZKTweenRotation::targetRotation)
      .Field("rotationValue", &ZKTweenRotation::rotationValue);
}

void ZKTweenRotation::Play(std::function<void()> callBack) {
  // The running tween keeps this copy, while the completion looks at the field again.
  engine::Ref<engine::Transform> target = targetRotation;
  if (!target) return;
  // Quaternion::Euler converts with mathf::Deg2Rad (0.017453292).
  const engine::Quaternion end = engine::Quaternion::Euler(rotationValue);
  // Game time on purpose: a paused game holds the turn.
  PlayTween<engine::Quaternion>(
      target.Control(), end, [target] { return target->rotation(); },
      [target](engine::Quaternion q) { target->SetRotation(q); }, {.independent = false},
      [this, callBack = std::move(callBack)] {
        // Converted again from the current angles, so an edit made during the turn counts. A z of
        // 90 becomes about 1.5708 radians, and a z of 360 gives the same orientation as 0.
        if (targetRotation) targetRotation->SetRotation(engine::Quaternion::Euler(rotationValue));
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
