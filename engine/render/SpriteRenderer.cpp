#include "engine/render/SpriteRenderer.h"

#include "engine/reflect/Registry.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
  const Sprite* s = sprite_.Get();
  if (!s) return {};
  const Vector2 size = s->unitSize();
  const Vector2 pivot = s->pivot();
  // Flipping mirrors the picture around the object's position, pivot included.
  const float px = flipX_ ? 1 - pivot.x : pivot.x;
  const float py = flipY_ ? 1 - pivot.y : pivot.y;
  return {-px * size.x, -py * size.y, size.x, size.y};
}

void SpriteRenderer::Register(Registry& r) {
  r.Add<SpriteRenderer, Component>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite_)
      .Field("color", &SpriteRenderer::color_)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder_)
      .Field("sortingLayerName", &SpriteRenderer::sortingLayerName_)
      .Field("flipX", &SpriteRenderer::flipX_)
      .Field("flipY", &SpriteRenderer::flipY_)
      .Method("set_sprite", &SpriteRenderer::SetSprite)
      .Method("set_color", &SpriteRenderer::SetColor)
      .Method("set_sortingOrder", &SpriteRenderer::SetSortingOrder)
      .Method("set_flipX", &SpriteRenderer::SetFlipX)
      .Method("set_flipY", &SpriteRenderer::SetFlipY);
}

}  // namespace engine
