/*
 * Turns a sprite into one textured quad on the render target. Draw maps three corners of
 * localBounds through the object's transform, so rotation and scale arrive as two edge vectors,
 * then asks for a texture sized to those edges. Register exposes the fields and setters by name to
 * the reflection registry.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
  const Sprite* s = sprite_.Get();
  if (!s) return {};
  const Vector2 size = s->unitSize();
  const Vector2 pivot = s->pivot();
  // Flipping mirrors the picture around the object's position, pivot included.
  const float px = flipX_ ? 1 - pivot.x : pivot.x;
  const float py = flipY_ ? 1 - pivot.y : pivot.y;
  // A 2x1 sprite with pivot (0.25, 0.5) spans x from -0.5 to 1.5; with flipX_ the pivot counts as
  // 0.75 and x runs from -1.5 to 0.5.
  return {-px * size.x, -py * size.y, size.x, size.y};
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  const Sprite* s = sprite_.Get();
  // Written as a negation so that a NaN alpha is skipped too.
  if (!s || !(color_.a > 0)) return;
  const LocalToWorld t(*transform());
  float z = 0;
  ctx.ToTarget(t.position, &z);
  if (z < 0) return;  // behind the camera
  const Rect b = localBounds();
  const Vector2 ll = ctx.ToTarget(t({b.x, b.y, 0}));
  Vector2 u = ctx.ToTarget(t({b.x + b.width, b.y, 0})) - ll;
  Vector2 v = ctx.ToTarget(t({b.x, b.y + b.height, 0})) - ll;
  Vector2 origin = ll;
  // Mirroring swaps which edge the picture starts from.
  if (flipX_) {
    origin = origin + u;
    u = u * -1.0f;
  }
  if (flipY_) {
    origin = origin + v;
    v = v * -1.0f;
  }
  // Edge lengths stay right for a rotated sprite, where u.x alone would come out too small.
  const Texture* texture = ctx.SpriteTexture(*s, {std::sqrt(u.x * u.x + u.y * u.y), std::sqrt(v.x * v.x + v.y * v.y)});
  ctx.DrawQuad(texture, origin, u, v, color_);
}

void SpriteRenderer::Register(Registry& r) {
  r.Add<SpriteRenderer, SceneDrawable>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite_)
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flipX_)
      .Field("flipY", &SpriteRenderer::flipY_)
      .Method("set_sprite", &SpriteRenderer::SetSprite)
      .Method("set_color", &SpriteRenderer::SetColor)
      .Method("set_flipX", &SpriteRenderer::SetFlipX)
      .Method("set_flipY", &SpriteRenderer::SetFlipY);
}

}  // namespace engine
