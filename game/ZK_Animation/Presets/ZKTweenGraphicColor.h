#pragma once
// Tints a UI graphic to an authored colour, or fades its current tint to the authored
// alpha when following the graphic's colour.

#include "engine/base/Math.h"
#include "engine/ui/Graphic.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenGraphicColor : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // Without a graphic nothing happens.
  void Play(std::function<void()> callBack) override;

  // Each play takes red, green and blue of colorValue from the graphic (kept in the field).
  bool _followColorGraphic = false;
  engine::Ref<engine::Graphic> graphic;
  engine::Color colorValue{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ZK_Animation
