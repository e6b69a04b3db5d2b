#include "game/ZK_Animation/Presets/ZKTweenScale.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

namespace ZK_Animation {

void ZKTweenScale::Register(engine::Registry& r) {
  r.Add<ZKTweenScale, ZKTweenAnimation>("ZK_Animation::ZKTweenScale")
      .Field("targetScale", &ZKTweenScale::targetScale)
      .Field("valueScale", &ZKTweenScale::valueScale);
}

void ZKTweenScale::Play(std::function<void()> callBack) {
  engine::Ref<engine::Transform> target = targetScale;
  if (!target) return;
  if (PlaysImmediately()) {
    target->SetLocalScale(valueScale);
    return;
  }
  KillAnimation();
  engine::Tween tween =
      world().tweens().To([target] { return target->localScale(); },
                          [target](engine::Vector3 v) { target->SetLocalScale(v); }, valueScale, animDuration);
  tween.SetUpdate(true).SetDelay(delayed).SetEase(ease);
  Adopt(tween, target.Control(), [this, callBack = std::move(callBack)] {
    if (targetScale) targetScale->SetLocalScale(valueScale);
    if (callBack) callBack();
    onFinishAnimationEvent.Invoke();
  });
}

}  // namespace ZK_Animation
