#pragma once
// A preset that runs one tween of the world's tween engine. Keeps the handle of its
// running tween so a kill or a new play can stop it where it is.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "game/ZK_Animation/ZKAnimation.h"

namespace ZK_Animation {

class ZKTweenAnimation : public ZKAnimation {
 public:
  static void Register(engine::Registry& r);

  // Kills the running tween without completing it, then the base behaviour. With no
  // tween held nothing happens at all.
  void KillAnimation() override;

  // Unset: the tween engine's default curve.
  engine::Ease ease = engine::Ease::Unset;
  // The tween this preset started and that has neither completed nor been killed.
  engine::TweenHandle animTween;

 protected:
  // A play writes the end value at once when there is no time to tween over, or when
  // the preset's object is switched off.
  bool PlaysImmediately() const;
  // Takes over a freshly created tween: drops it when `target` dies, runs `completion`
  // when it ends and keeps its handle until then.
  void Adopt(engine::Tween tween, const std::shared_ptr<engine::ObjectControl>& target,
             std::function<void()> completion);

  struct TweenOptions {
    bool independent = true;  // unscaled time: a paused game does not hold it
    bool eased = true;        // false: the tween engine's default curve
  };
  // The body every preset shares: `set(end)` at once when the play is immediate (then
  // false), else the running tween is killed and a new one moves the value through
  // `get`/`set` to `end`, dropped when `target` dies, with `completion` at its end.
  template <class T>
  bool PlayTween(const std::shared_ptr<engine::ObjectControl>& target, T end, std::function<T()> get,
                 std::function<void(T)> set, TweenOptions options, std::function<void()> completion);
  // What every completion ends with: the caller's callback, then the finish event.
  void Finished(const std::function<void()>& callBack);
};

}  // namespace ZK_Animation
