#include "game/ZK_Animation/ZKTweenAnimation.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/TweenEngine.h"

namespace ZK_Animation {

void ZKTweenAnimation::Register(engine::Registry& r) {
  r.Add<ZKTweenAnimation, ZKAnimation>("ZK_Animation::ZKTweenAnimation").Field("ease", &ZKTweenAnimation::ease);
}

void ZKTweenAnimation::KillAnimation() {
  if (animTween.IsNone()) return;
  // A handle left behind by a stop of all tweens is stale; the engine ignores it.
  world().tweens().Kill(animTween);
  animTween.Reset();
  ZKAnimation::KillAnimation();
}

bool ZKTweenAnimation::PlaysImmediately() const {
  return animDuration + delayed <= 0 || !gameObject()->activeInHierarchy();
}

void ZKTweenAnimation::Adopt(engine::Tween tween, const std::shared_ptr<engine::ObjectControl>& target,
                             std::function<void()> completion) {
  const engine::TweenHandle handle = tween.handle();
  tween.SetTarget(target);
  tween.OnComplete([self = engine::Ref<ZKTweenAnimation>(this), handle, completion = std::move(completion)] {
    // The tween may outlive its preset; then there is nobody left to finish for.
    if (!self) return;
    completion();
    // The callback or the finish list may have played again: that newer tween keeps its
    // handle.
    if (self && self->animTween == handle) self->animTween.Reset();
  });
  animTween = handle;
}

}  // namespace ZK_Animation
