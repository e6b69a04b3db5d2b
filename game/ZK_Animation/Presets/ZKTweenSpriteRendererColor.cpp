/*
 * Tweens a sprite renderer's colour through PlayTween, first replacing the authored red, green and
 * blue with the renderer's own when following is on.
 */
#include "game/ZK_Animation/Presets/ZKTweenSpriteRendererColor.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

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
    // Leaves alpha as the one channel that changes: a tint of (0.2, 0.4, 0.6, 1) with an authored
    // alpha of 0 fades to (0.2, 0.4, 0.6, 0). It is stored in the field because the completion
    // reads _colorValue again.
    _colorValue = {current.r, current.g, current.b, _colorValue.a};
  }
  PlayTween<engine::Color>(
      renderer.Control(), _colorValue, [renderer] { return renderer->color(); },
      [renderer](engine::Color c) { renderer->SetColor(c); }, {},
      [this, callBack = std::move(callBack)] {
        if (_spriteRenderer) _spriteRenderer->SetColor(_colorValue);
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
