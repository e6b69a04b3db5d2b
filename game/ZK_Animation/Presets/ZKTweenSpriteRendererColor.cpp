#include "game/ZK_Animation/Presets/ZKTweenSpriteRendererColor.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

namespace ZK_Animation {

void ZKTweenSpriteRendererColor::Register(engine::Registry& r) {
  r.Add<ZKTweenSpriteRendererColor, ZKTweenAnimation>("ZK_Animation::ZKTweenSpriteRendererColor")
      .Field("_followColorGraphic", &ZKTweenSpriteRendererColor::_followColorGraphic)
      .Field("_spriteRenderer", &ZKTweenSpriteRendererColor::_spriteRenderer)
      .Field("_colorValue", &ZKTweenSpriteRendererColor::_colorValue);
}

void ZKTweenSpriteRendererColor::Play(std::function<void()> callBack) {
  engine::Ref<engine::SpriteRenderer> renderer = _spriteRenderer;
  if (!renderer) return;
  if (_followColorGraphic) {
    const engine::Color current = renderer->color();
    _colorValue = {current.r, current.g, current.b, _colorValue.a};
  }
  if (PlaysImmediately()) {
    renderer->SetColor(_colorValue);
    return;
  }
  KillAnimation();
  engine::Tween tween =
      world().tweens().To([renderer] { return renderer->color(); },
                          [renderer](engine::Color c) { renderer->SetColor(c); }, _colorValue, animDuration);
  tween.SetUpdate(true).SetDelay(delayed).SetEase(ease);
  Adopt(tween, renderer.Control(), [this, callBack = std::move(callBack)] {
    if (_spriteRenderer) _spriteRenderer->SetColor(_colorValue);
    if (callBack) callBack();
    onFinishAnimationEvent.Invoke();
  });
}

}  // namespace ZK_Animation
