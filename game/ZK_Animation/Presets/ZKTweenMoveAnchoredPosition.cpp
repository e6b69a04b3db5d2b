/*
 * Slides a UI rectangle to its authored anchored point through the shared PlayTween, then sets the
 * exact end value and finishes.
 */
#include "game/ZK_Animation/Presets/ZKTweenMoveAnchoredPosition.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenMoveAnchoredPosition::Register(engine::Registry& r) {
  r.Add<ZKTweenMoveAnchoredPosition, ZKTweenAnimation>("ZK_Animation::ZKTweenMoveAnchoredPosition")
      .Field("rectMove", &ZKTweenMoveAnchoredPosition::rectMove)
      .Field("targetPoint", &ZKTweenMoveAnchoredPosition::targetPoint);
}

void ZKTweenMoveAnchoredPosition::Play(std::function<void()> callBack) {
  // The tween's getter and setter hold this copy, so reassigning rectMove during the move does not
  // redirect them.
  engine::Ref<engine::RectTransform> rect = rectMove;
  if (!rect) return;
  PlayTween<engine::Vector2>(
      rect.Control(), targetPoint, [rect] { return rect->anchoredPosition(); },
      [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); }, {},
      [this, callBack = std::move(callBack)] {
        // Reads the fields again, so a targetPoint changed during the tween decides where the
        // rectangle ends.
        if (rectMove) rectMove->SetAnchoredPosition(targetPoint);
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
