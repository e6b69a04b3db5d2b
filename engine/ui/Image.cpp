#include "engine/ui/Image.h"

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vector2 Image::nativeSize() const {
  const Sprite* s = sprite_.Get();
  if (!s) return {0, 0};
  const Canvas* c = canvas();
  const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
  float pixelsPerUnit = reference > 0 ? s->pixelsPerUnit() / reference : 1.0f;
  if (!(pixelsPerUnit > 0)) pixelsPerUnit = 1;
  return s->pixelSize() * (1.0f / pixelsPerUnit);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
}

void Image::GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const {
  const Vector2 n = nativeSize();
  min = 0;
  preferred = axis == 0 ? n.x : n.y;
  flexible = 0;
}

void Image::Draw(RenderContext&) {}

void Image::Register(Registry& r) {
  r.Add<Image, Graphic>("Image")
      .Field("sprite", &Image::sprite_)
      .Field("type", &Image::type_)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("preserveAspect", &Image::preserveAspect_)
      .Method("set_sprite", &Image::SetSprite)
      .Method("set_fillAmount", &Image::SetFillAmount)
      .Method("set_preserveAspect", &Image::SetPreserveAspect)
      .Method("SetNativeSize", &Image::SetNativeSize);
}

}  // namespace engine
