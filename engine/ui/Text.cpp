/*
 * Draws a label as a single quad textured with a picture of its text. Draw measures the rectangle
 * on the target, derives the picture's resolution from it, and looks the picture up by a hash of
 * text, style and size. Only when none is found are the runs built and a picture made.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdint>

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderContext.h"

namespace engine {

std::string Text::PlainText() const { return supportRichText_ ? RichText::Strip(text_) : text_; }

std::vector<TextRun> Text::Runs() const {
  if (supportRichText_) return RichText::Parse(text_, drawColor(), fontSize_);
  if (text_.empty()) return {};
  TextRun run;
  run.text = text_;
  run.color = drawColor();
  run.size = fontSize_;
  return {run};
}

namespace {

// FNV-1a over what shapes a label's picture.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value, so it suits plain values without padding or pointers; the
  // string goes through Bytes with its own data instead.
  template <class T>
  void Add(const T& v) {
    Bytes(&v, sizeof v);
  }
};

}  // namespace

void Text::Draw(RenderContext& ctx) {
  const RectTransform* rt = rectTransform();
  // Written as !(x > 0) so that a NaN is turned away as well as zero and negatives.
  if (!rt || text_.empty() || !(ctx.alpha() > 0)) return;
  const Rect r = rt->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  Vector2 origin, u, v;
  RectToTarget(ctx, r, origin, u, v);
  // Glyphs are rasterized at the label's height on screen; a label squeezed sideways is
  // laid out at that resolution and then stretched with its rectangle.
  const float perUnit = std::sqrt(v.x * v.x + v.y * v.y) / r.height;
  if (!(perUnit > 0) || !std::isfinite(perUnit)) return;
  // A 200 by 50 rectangle whose v is 100 long has perUnit 2 and a box of 400 by 100. If its u is
  // only 200 long, ux below covers half a target pixel per label pixel, which is the sideways
  // squeeze.
  const Vector2 box{r.width * perUnit, r.height * perUnit};

  // Whatever changes the picture has to go into this key, or a label would keep finding the one
  // made before the change.
  Hash key;
  key.Bytes(text_.data(), text_.size());
  const Color c = drawColor();
  key.Add(c);
  key.Add(fontSize_);
  key.Add(alignment_);
  key.Add(supportRichText_);
  key.Add(box);
  key.Add(perUnit);
  const LabelPicture* picture = ctx.FindLabel(*this, key.h);
  if (!picture) picture = ctx.MakeLabel(*this, key.h, Runs(), alignment_, box, perUnit);
  if (!picture || !picture->texture) return;
  // From the label's pixels to target pixels, through its rectangle.
  const Vector2 ux = u * (1.0f / box.x), vy = v * (1.0f / box.y);
  // The quad is tinted white because the runs already carry drawColor; tinting here would apply
  // the colour twice.
  ctx.DrawQuad(picture->texture, origin + ux * picture->offset.x + vy * picture->offset.y, ux * picture->size.x,
               vy * picture->size.y, {1, 1, 1, 1});
}

void Text::Register(Registry& r) {
  r.Add<Text, Graphic>("Text")
      .Field("text", &Text::text_)
      .Field("fontSize", &Text::fontSize_)
      .Field("alignment", &Text::alignment_)
      .Field("supportRichText", &Text::supportRichText_)
      .Method("set_text", &Text::SetText)
      .Method("set_fontSize", &Text::SetFontSize);
}

}  // namespace engine
