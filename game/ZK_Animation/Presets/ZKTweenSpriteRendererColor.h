#pragma once
// Tints a sprite renderer to an authored colour, or fades its current tint to the
// authored alpha when following the renderer's colour.

#include "engine/base/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ZK_Animation/ZKTweenAnimation.h"

namespace ZK_Animation {

class ZKTweenSpriteRendererColor : public ZKTweenAnimation {
 public:
  static void Register(engine::Registry& r);

  // Without a sprite renderer nothing happens.
  void Play(std::function<void()> callBack) override;

  // Each play takes red, green and blue of _colorValue from the renderer (kept in the field).
  bool _followColorGraphic = false;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Color _colorValue{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace ZK_Animation
