#include "game/ZK_Animation/Presets/ZKTweenGraphicColor.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

namespace ZK_Animation {

void ZKTweenGraphicColor::Register(engine::Registry& r) {
  r.Add<ZKTweenGraphicColor, ZKTweenAnimation>("ZK_Animation::ZKTweenGraphicColor")
      .Field("_followColorGraphic", &ZKTweenGraphicColor::_followColorGraphic)
      .Field("graphic", &ZKTweenGraphicColor::graphic)
      .Field("colorValue", &ZKTweenGraphicColor::colorValue);
}

void ZKTweenGraphicColor::Play(std::function<void()> callBack) {
  engine::Ref<engine::Graphic> g = graphic;
  if (!g) return;
  if (_followColorGraphic) {
    const engine::Color current = g->color();
    colorValue = {current.r, current.g, current.b, colorValue.a};
  }
  if (PlaysImmediately()) {
    g->SetColor(colorValue);
    return;
  }
  KillAnimation();
  engine::Tween tween = world().tweens().To([g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); },
                                            colorValue, animDuration);
  tween.SetUpdate(true).SetDelay(delayed).SetEase(ease);
  Adopt(tween, g.Control(), [this, callBack = std::move(callBack)] {
    if (graphic) graphic->SetColor(colorValue);
    if (callBack) callBack();
    onFinishAnimationEvent.Invoke();
  });
}

}  // namespace ZK_Animation
