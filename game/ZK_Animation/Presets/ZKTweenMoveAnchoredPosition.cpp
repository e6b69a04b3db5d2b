#include "game/ZK_Animation/Presets/ZKTweenMoveAnchoredPosition.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

namespace ZK_Animation {

void ZKTweenMoveAnchoredPosition::Register(engine::Registry& r) {
  r.Add<ZKTweenMoveAnchoredPosition, ZKTweenAnimation>("ZK_Animation::ZKTweenMoveAnchoredPosition")
      .Field("rectMove", &ZKTweenMoveAnchoredPosition::rectMove)
      .Field("targetPoint", &ZKTweenMoveAnchoredPosition::targetPoint);
}

void ZKTweenMoveAnchoredPosition::Play(std::function<void()> callBack) {
  engine::Ref<engine::RectTransform> rect = rectMove;
  if (!rect) return;
  if (PlaysImmediately()) {
    rect->SetAnchoredPosition(targetPoint);
    return;
  }
  KillAnimation();
  engine::Tween tween =
      world().tweens().To([rect] { return rect->anchoredPosition(); },
                          [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, targetPoint, animDuration);
  tween.SetUpdate(true).SetDelay(delayed).SetEase(ease);
  Adopt(tween, rect.Control(), [this, callBack = std::move(callBack)] {
    if (rectMove) rectMove->SetAnchoredPosition(targetPoint);
    if (callBack) callBack();
    onFinishAnimationEvent.Invoke();
  });
}

}  // namespace ZK_Animation
