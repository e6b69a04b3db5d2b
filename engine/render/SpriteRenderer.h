#pragma once
// Draws a sprite in the world at its object's transform, tinted by `color`. Renderers
// with a higher sortingOrder draw later, on top.

#include <string>

#include "engine/base/Math.h"
#include "engine/render/SceneDrawable.h"
#include "engine/render/Sprite.h"

namespace engine {

class Registry;

class SpriteRenderer : public SceneDrawable {
 public:
  static void Register(Registry& r);

  Sprite* sprite() const { return sprite_.Get(); }
  void SetSprite(Sprite* s) { sprite_ = Ref<Sprite>(s); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }

  // The sprite's rectangle in the object's local space (world units before the
  // transform's scale), around the sprite's pivot; empty without a sprite.
  Rect localBounds() const;

  void Draw(RenderContext& ctx) override;

 private:
  Ref<Sprite> sprite_;
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
