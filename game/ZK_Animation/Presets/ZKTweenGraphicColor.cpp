/*
 * Tweens a graphic's colour to colorValue, with timing, replacement and completion left to the
 * base class's PlayTween and Finished.
 */
#include "game/ZK_Animation/Presets/ZKTweenGraphicColor.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Animation {

void ZKTweenGraphicColor::Register(engine::Registry& r) {
  r.Add<ZKTweenGraphicColor, ZKTweenAnimation>("ZK_Animation::ZKTweenGraphicColor")
      .Field("_followColorGraphic", &ZKTweenGraphicColor::_followColorGraphic)
      .Field("graphic", &ZKTweenGraphicColor::graphic)
      .Field("colorValue", &ZKTweenGraphicColor::colorValue);
}

void ZKTweenGraphicColor::Play(std::function<void()> callBack) {
  // The tween works on this copy, so it stays with the graphic it started on even if the field
  // changes.
  engine::Ref<engine::Graphic> g = graphic;
  if (!g) return;
  if (_followColorGraphic) {
    const engine::Color current = g->color();
    // A tint of (0.2, 0.4, 0.6, 1) with an authored alpha of 0 gives (0.2, 0.4, 0.6, 0), so only
    // the alpha moves.
    colorValue = {current.r, current.g, current.b, colorValue.a};
  }
  PlayTween<engine::Color>(
      g.Control(), colorValue, [g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, {},
      [this, callBack = std::move(callBack)] {
        // Reads the fields afresh, so a colorValue changed during the tween is what the graphic
        // ends on.
        if (graphic) graphic->SetColor(colorValue);
        Finished(callBack);
      });
}

}  // namespace ZK_Animation
