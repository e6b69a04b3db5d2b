/*
 * Draws a sprite in its object's rectangle as a plain quad, a nine-part sliced grid or a partial
 * fill, and reports the sprite's natural size to layout. Draw first drops whatever cannot be seen,
 * then fits the rectangle to the sprite's shape if asked, turns it into an origin and two edge
 * vectors in target pixels, and picks one of the three paths. Sliced and radial shapes are built
 * in the context's scratch buffers, which each path clears before filling, so their contents must
 * not be relied on between draws.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Sprite pixels become canvas units by the ratio of the sprite's density to the canvas's
// reference. A 64 pixel sprite at 200 per unit on a reference of 100 gives a ratio of 2 and a size
// of 32. A ratio that is zero, negative or NaN counts as 1.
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
  // With both anchors on one point the size delta is the size itself; with stretched anchors it
  // would be added to the parent's span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(nativeSize());
}

void Image::GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const {
  const Vector2 n = nativeSize();
  min = 0;
  preferred = axis == 0 ? n.x : n.y;
  flexible = 0;
}

namespace {

constexpr float kPi = 3.14159265358979f;

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// `d` turned by `angle` radians, counter-clockwise (y up).
Vector2 Turned(Vector2 d, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

// Where a ray from `c` (inside the unit square or on its edge) leaves the square.
Vector2 Exit(Vector2 c, Vector2 d) {
  // t is the distance along d to the nearest side it faces: from (0.5, 0.5) along (1, 0) it is
  // 0.5, giving (1, 0.5). Components within 1e-7 count as zero because a quarter turn leaves a
  // tiny remainder in cos; from a corner that remainder could make t 0 and collapse the exit onto
  // the centre.
  float t = 1e9f;
  if (d.x > 1e-7f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-7f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, -c.y / d.y);
  return {std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
}

}  // namespace

Rect Image::DrawnRect() const {
  Rect r = rectTransform()->rect();
  const Sprite* s = sprite_.Get();
  if (!s || !preserveAspect_ || type() == Type::Sliced || s->width() <= 0 || s->height() <= 0) return r;
  // The largest rectangle of the sprite's shape that fits, placed by the pivot.
  const float aspect = static_cast<float>(s->width()) / static_cast<float>(s->height());
  const Vector2 pivot = rectTransform()->pivot();
  // A 200 by 100 rectangle with a square sprite is too wide (2 > 1), so the width becomes 100 and
  // a pivot of 0.5 puts half the spare 100 on the left. A pivot of 0 would keep it at the left
  // edge.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::Draw(RenderContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt || !(drawColor().a * ctx.alpha() > 0)) return;
  if (type() == Type::Filled && !(fillAmount() > 0)) return;
  const Rect full = rt->rect();
  // An empty rectangle must stop here: DrawnRect divides by the height and the sliced path by the
  // width.
  if (!(full.width > 0) || !(full.height > 0)) return;
  const Rect r = DrawnRect();
  Vector2 origin, u, v;
  RectToTarget(ctx, r, origin, u, v);
  // Off the clip (a scroll view's edge, the screen's) it is not drawn at all.
  const Vector2 corners[3] = {origin + u, origin + v, origin + u + v};
  Rect bounds{origin.x, origin.y, 0, 0};
  for (Vector2 c : corners) {
    // The far edges are taken before x and y move, since they depend on the old position. Going
    // over all corners keeps the box right for a rotated image.
    const float x1 = std::max(bounds.x + bounds.width, c.x), y1 = std::max(bounds.y + bounds.height, c.y);
    bounds.x = std::min(bounds.x, c.x);
    bounds.y = std::min(bounds.y, c.y);
    bounds.width = x1 - bounds.x;
    bounds.height = y1 - bounds.y;
  }
  if (ctx.ClippedAway(bounds)) return;

  const Sprite* s = sprite_.Get();
  // A sliced image whose sprite has no border falls through to the plain quad.
  if (type() == Type::Sliced && s && s->border().any()) {
    // Borders keep their size on screen, so the texture is wanted at the sprite's own scale there.
    const float perUnit = Length(u) / r.width;
    const Vector2 shown = nativeSize() * perUnit;
    DrawSliced(ctx, ctx.SpriteTexture(*s, shown), r);
    return;
  }
  const Texture* texture = s ? ctx.SpriteTexture(*s, {Length(u), Length(v)}) : nullptr;
  if (type() == Type::Filled)
    DrawFilled(ctx, texture, origin, u, v);
  else
    ctx.DrawQuad(texture, origin, u, v, drawColor());
}

// Needs a sprite, which Draw has checked. Sixteen vertices form a four by four grid, and its nine
// cells keep the corners unstretched while the edges and middle take up the remaining space.
void Image::DrawSliced(RenderContext& ctx, const Texture* texture, Rect r) const {
  const Sprite& s = *sprite_.Get();
  const Sprite::Border& b = s.border();
  const Vector2 native = nativeSize();
  const float perPixelX = native.x / static_cast<float>(s.width()),
              perPixelY = native.y / static_cast<float>(s.height());
  // Border edges in canvas units, shrunk together when the rectangle is smaller than they are.
  float left = b.left * perPixelX, right = b.right * perPixelX;
  float bottom = b.bottom * perPixelY, top = b.top * perPixelY;
  // Borders of 30 and 30 in a width of 40 scale by 2/3 to 20 each, leaving a middle column of no
  // width instead of edges that cross.
  if (left + right > r.width) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
  const float W = static_cast<float>(s.width()), H = static_cast<float>(s.height());
  // Texture coordinates use the unshrunk borders, so a squeezed border still shows its whole strip
  // of the sprite.
  const float us[4] = {0, b.left / W, 1 - b.right / W, 1};
  const float vs[4] = {1, 1 - b.bottom / H, b.top / H, 0};  // SDL's v runs down from the top row
  const LocalToWorld t(*transform());
  const Color32 c = ctx.Modulate(drawColor());
  std::vector<Vertex>& vertices = ctx.scratchVertices();
  std::vector<int>& indices = ctx.scratchIndices();
  vertices.clear();
  indices.clear();
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) vertices.push_back({ctx.ToTarget(t({xs[i], ys[j], 0})), c, {us[i], vs[j]}});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Vertices run row by row from the bottom, so a + 1 is the right neighbour and a + 4 the one
      // above. Each cell becomes two triangles sharing the diagonal from a to a + 5.
      const int a = j * 4 + i;
      for (int k : {a, a + 1, a + 5, a, a + 5, a + 4}) indices.push_back(k);
    }
  ctx.DrawGeometry(texture, vertices, indices);
}

void Image::DrawFilled(RenderContext& ctx, const Texture* texture, Vector2 origin, Vector2 u, Vector2 v) const {
  const float amount = fillAmount();
  // Masking keeps the origin within the four-entry tables below. Straight fills only tell 1 (right
  // or top) from the rest (left or bottom).
  const int o = fillOrigin_ & 3;
  const Color tint = drawColor();
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Quad and texture rectangle are cut by the same fractions, so the sprite is uncovered, not
      // squashed: 0.25 from the right draws the last quarter of both.
      if (o == 1)
        ctx.DrawQuad(texture, origin + u * (1 - amount), u * amount, v, tint, {1 - amount, 0, amount, 1});
      else
        ctx.DrawQuad(texture, origin, u * amount, v, tint, {0, 0, amount, 1});
      return;
    case FillMethod::Vertical:
      if (o == 1)
        ctx.DrawQuad(texture, origin + v * (1 - amount), u, v * amount, tint, {0, 1 - amount, 1, amount});
      else
        ctx.DrawQuad(texture, origin, u, v * amount, tint, {0, 0, 1, amount});
      return;
    default:
      break;
  }
  if (amount >= 1) {
    ctx.DrawQuad(texture, origin, u, v, tint);
    return;
  }
  // Each radial fill turns around a centre, from a start direction, through a sweep; the
  // shown part is a fan from the centre to where the sweep meets the rectangle's edge.
  Vector2 centre, start;
  float sweep = 0;
  if (fillMethod_ == FillMethod::Radial360) {
    static constexpr Vector2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // bottom, right, top, left
    centre = {0.5f, 0.5f};
    start = kStart[o];
    sweep = 2 * kPi;
  } else if (fillMethod_ == FillMethod::Radial180) {
    // Bottom, left, top, right edge; the sweep runs over the half-disc inside the rectangle.
    static constexpr Vector2 kCentre[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr Vector2 kStart[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    centre = kCentre[o];
    start = kStart[o];
    sweep = kPi;
  } else {
    // Lower-left, upper-left, upper-right, lower-right corner.
    static constexpr Vector2 kCentre[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr Vector2 kStart[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    centre = kCentre[o];
    start = kStart[o];
    sweep = kPi / 2;
  }
  const float turn = fillClockwise_ ? -1.0f : 1.0f;  // counter-clockwise is positive
  // Counter-clockwise fills start from the far end of the same sweep.
  if (!fillClockwise_) start = Turned(start, -sweep);
  const float limit = amount * sweep;
  // Angle from start to d in the fill's own direction, wrapped to be non-negative so corners can
  // be compared with limit whichever way it turns.
  auto swept = [&](Vector2 d) {
    float a = std::atan2(Cross(start, d), Dot(start, d)) * turn;
    if (a < 0) a += 2 * kPi;
    return a;
  };

  const Color32 c = ctx.Modulate(tint);
  std::vector<Vertex>& vertices = ctx.scratchVertices();
  std::vector<int>& indices = ctx.scratchIndices();
  vertices.clear();
  indices.clear();
  // p is a fraction of the drawn rectangle with y up; the texture's v runs down, hence 1 - p.y.
  auto add = [&](Vector2 p) { vertices.push_back({origin + u * p.x + v * p.y, c, {p.x, 1 - p.y}}); };
  add(centre);
  add(Exit(centre, start));
  // The rectangle's corners inside the sweep, in the order it meets them.
  std::pair<float, Vector2> corners[4];
  int n = 0;
  for (Vector2 k : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    const Vector2 d = k - centre;
    // A quarter fill is centred on a corner, which has no direction from itself.
    if (std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f) continue;
    const float a = swept(d);
    // A corner on the start direction was already added by Exit, and one past limit is not filled.
    // For a clockwise lower-left quarter at 0.75 the limit is 67.5 degrees: (1, 1) at 45 stays,
    // (0, 1) at 0 and (1, 0) at 90 go.
    if (a > 1e-4f && a < limit) corners[n++] = {a, k};
  }
  // The loop above visits corners in a fixed order, but the fan needs them by angle or its
  // triangles would overlap.
  std::sort(corners, corners + n, [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int i = 0; i < n; ++i) add(corners[i].second);
  add(Exit(centre, Turned(start, limit * turn)));
  // Vertex 0 is the centre shared by every triangle, so n corners give n + 1 triangles.
  for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i)
    for (int k : {0, i, i + 1}) indices.push_back(k);
  ctx.DrawGeometry(texture, vertices, indices);
}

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
