#include "game/ZK_Animation/Presets/ZKTweenCanvasGroup.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenCanvasGroup::Register(engine::Registry& r) {
  r.Add<ZKTweenCanvasGroup, ZKTweenAnimation>("ZK_Animation::ZKTweenCanvasGroup")
      .Field("prevCanvasInteractable", &ZKTweenCanvasGroup::prevCanvasInteractable)
      .Field("alphaValue", &ZKTweenCanvasGroup::alphaValue)
      .Field("target", &ZKTweenCanvasGroup::target)
      .Method("VisibleRaycastTarget", &ZKTweenCanvasGroup::VisibleRaycastTarget);
}

engine::CanvasGroup* ZKTweenCanvasGroup::GetCanvas() {
  if (!target) target = engine::Ref<engine::CanvasGroup>(gameObject()->AddComponent<engine::CanvasGroup>());
  return target.Get();
}

void ZKTweenCanvasGroup::VisibleRaycastTarget(float value) {
  engine::CanvasGroup* group = GetCanvas();
  const bool visible = value >= 1.0f;
  group->SetBlocksRaycasts(visible);
  group->SetInteractable(visible);
}

void ZKTweenCanvasGroup::Play(std::function<void()> callBack) {
  engine::Ref<engine::CanvasGroup> group(GetCanvas());
  // No ease: fades use the tween engine's default curve. The engine has already written
  // the end alpha when the flags change, so a running fade keeps the group's previous
  // input state.
  const bool tweened = PlayTween<float>(
      group.Control(), alphaValue, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
      {.independent = true, .eased = false},
      [this, callBack = std::move(callBack)] {
        if (callBack) callBack();
        if (!prevCanvasInteractable) VisibleRaycastTarget(alphaValue);
        onFinishAnimationEvent.Invoke();
      });
  if (!tweened && !prevCanvasInteractable) VisibleRaycastTarget(alphaValue);
}

}  // namespace ZK_Animation
