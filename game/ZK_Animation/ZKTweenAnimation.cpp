/*
 * Runs the single tween a preset may hold, from creation to completion or kill. PlayTween either
 * writes the end value at once or kills the held tween, builds a new one and passes it to Adopt,
 * which stores its handle in animTween. That handle is the shared state: KillAnimation stops what
 * it names, and the completion clears it. Presets end their completions with Finished.
 */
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
  world().Get<engine::TweenEngine>().Kill(animTween);
  // Cleared before the base tells the kill list, so a listener that kills again returns at the
  // check above, and one that plays again keeps its new handle.
  animTween.Reset();
  ZKAnimation::KillAnimation();
}

bool ZKTweenAnimation::PlaysImmediately() const {
  // The sum counts, not the duration alone: a duration of 0 with a delay of 0.5 still goes through
  // the engine and lands after the delay.
  return animDuration + delayed <= 0 || !gameObject()->activeInHierarchy();
}

void ZKTweenAnimation::Adopt(engine::Tween tween, const std::shared_ptr<engine::ObjectControl>& target,
                             std::function<void()> completion) {
  // Captured by the completion below, so it can tell its own tween from a newer one.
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

template <class T>
bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>& target, T end, std::function<T()> get,
                                 std::function<void(T)> set, TweenOptions options, std::function<void()> completion) {
  if (PlaysImmediately()) {
    set(end);
    return false;
  }
  // Has to come before Adopt overwrites the handle, or the old tween would keep writing the same
  // value. If a tween was held, the kill list is told on a replay too.
  KillAnimation();
  engine::Tween tween = world().Get<engine::TweenEngine>().To(std::move(get), std::move(set), end, animDuration);
  if (options.independent) tween.SetUpdate(true);
  tween.SetDelay(delayed);
  if (options.eased) tween.SetEase(ease);
  Adopt(tween, target, std::move(completion));
  return true;
}

// The template's body is in this source file, so a value type used by a preset elsewhere needs an
// instantiation here, or it will not link.
template bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>&, float, std::function<float()>,
                                          std::function<void(float)>, TweenOptions, std::function<void()>);
template bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>&, engine::Color,
                                          std::function<engine::Color()>, std::function<void(engine::Color)>,
                                          TweenOptions, std::function<void()>);
template bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>&, engine::Vector2,
                                          std::function<engine::Vector2()>, std::function<void(engine::Vector2)>,
                                          TweenOptions, std::function<void()>);
template bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>&, engine::Vector3,
                                          std::function<engine::Vector3()>, std::function<void(engine::Vector3)>,
                                          TweenOptions, std::function<void()>);
template bool ZKTweenAnimation::PlayTween(const std::shared_ptr<engine::ObjectControl>&, engine::Quaternion,
                                          std::function<engine::Quaternion()>, std::function<void(engine::Quaternion)>,
                                          TweenOptions, std::function<void()>);

void ZKTweenAnimation::Finished(const std::function<void()>& callBack) {
  // Calling an empty std::function throws, hence the check.
  if (callBack) callBack();
  onFinishAnimationEvent.Invoke();
}

}  // namespace ZK_Animation
