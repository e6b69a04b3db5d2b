#pragma once
// A picture on a canvas: a sprite stretched over the rectangle, tinted by the colour.
// A sliced image keeps the sprite's border at its size and stretches the middle (panels
// and buttons); a filled image shows fillAmount of itself, for bars and radial timers.
// Without a sprite it is a plain rectangle of its colour.

#include <cmath>
#include <utility>

#include "engine/core/RectTransform.h"
#include "engine/reflect/Codec.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class Registry;

class Image : public Graphic, public ILayoutElement {
 public:
  // Numbered as the engine the game was designed for numbers them.
  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  static void Register(Registry& r);

  Sprite* sprite() const { return sprite_.Get(); }
  // A new sprite is a new native size: a layout group that sizes this image hears of it.
  void SetSprite(Sprite* s) {
    sprite_ = Ref<Sprite>(s);
    if (RectTransform* rt = RectTransform::Of(transform())) rt->SetLayoutDirty();
  }
  Type type() const { return type_ == Type::Filled || type_ == Type::Sliced ? type_ : Type::Simple; }
  void SetType(Type t) { type_ = t; }
  // Always within 0..1, whatever was authored or set.
  float fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : mathf::Clamp01(fillAmount_); }
  void SetFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.0f : mathf::Clamp01(f); }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  // The sprite's size in canvas units (its pixels, at the canvas's reference pixels per unit).
  Vector2 nativeSize() const;
  // Makes the rectangle the sprite's native size (its anchors collapse to anchorMin).
  // Without a sprite nothing changes.
  void SetNativeSize();

  void GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const override;
  void Draw(RenderContext& ctx) override;

 private:
  // The rectangle the sprite is drawn over: all of it, or the largest part of the
  // sprite's shape placed by the pivot when the aspect is kept.
  Rect DrawnRect() const;
  void DrawSliced(RenderContext& ctx, const Texture* texture, Rect r) const;
  void DrawFilled(RenderContext& ctx, const Texture* texture, Vector2 origin, Vector2 u, Vector2 v) const;

  Ref<Sprite> sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

template <>
struct EnumNames<Image::Type> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, Image::Type> names[] = {
      {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}, {"Filled", Image::Type::Filled}};
};

template <>
struct EnumNames<Image::FillMethod> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, Image::FillMethod> names[] = {{"Horizontal", Image::FillMethod::Horizontal},
                                                                        {"Vertical", Image::FillMethod::Vertical},
                                                                        {"Radial90", Image::FillMethod::Radial90},
                                                                        {"Radial180", Image::FillMethod::Radial180},
                                                                        {"Radial360", Image::FillMethod::Radial360}};
};

}  // namespace engine
