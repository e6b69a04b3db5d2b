/*
 * Brings a transform's local scale to the authored value by handing PlayTween a getter, a setter
 * and a completion.
 */
#include "game/ZK_Animation/Presets/ZKTweenScale.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenScale::Register(engine::Registry& r) {
  r.Add<ZKTweenScale, ZKTweenAnimation>("ZK_Animation::ZKTweenScale")
      .Field("targetScale", &ZKTweenScale::targetScale)
      .Field("valueScale", &ZKTweenScale::valueScale);
}

void ZKTweenScale::Play(std::function<void()> callBack) {
  // The tween works on this copy, while the completion goes back to the field, which may be empty
  // or reassigned by then.
  engine::Ref<engine::Transform> target = targetScale;
  if (!target) return;
  PlayTween<engine::Vector3>(
      target.Control(), valueScale, [target] { return target->localScale(); },
      [target](engine::Vector3 v) { target->SetLocalScale(v); }, {},
      [this, callBack = std::move(callBack)] {
        // Must precede Finished, so that the callback and the finish list see the final scale.
        if (targetScale) targetScale->SetLocalScale(valueScale);
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
