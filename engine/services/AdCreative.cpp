/*
 * Draws an ad's picture from plain geometry: a vertical gradient, an optional play mark and an
 * optional progress bar. Positions are fractions of the rectangle, mapped through its target
 * edges, so everything follows its rotation and scale.
 */
#include "engine/services/AdCreative.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/render/RenderContext.h"

namespace engine {

void AdCreative::Draw(RenderContext& ctx) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  if (!(r.width > 0) || !(r.height > 0)) return;
  Vector2 origin, u, v;
  RectToTarget(ctx, r, origin, u, v);
  auto at = [&](float s, float t) { return origin + u * s + v * t; };

  std::vector<Vertex>& verts = ctx.scratchVertices();
  std::vector<int>& idx = ctx.scratchIndices();
  // The buffers are borrowed from the context, so whatever an earlier use left in them must go
  // first.
  verts.clear();
  idx.clear();
  const Color32 top = ctx.Modulate(top_), bottom = ctx.Modulate(bottom_);
  verts.push_back({at(0, 0), bottom, {0, 1}});
  verts.push_back({at(1, 0), bottom, {1, 1}});
  verts.push_back({at(1, 1), top, {1, 0}});
  verts.push_back({at(0, 1), top, {0, 0}});
  idx.insert(idx.end(), {0, 1, 2, 0, 2, 3});
  if (playMark_) {
    // A triangle pointing right, in a square at the centre.
    const float side = std::min(r.width, r.height) * 0.25f;
    // Dividing by each dimension keeps the mark's box square: in a 320x50 rectangle the side is
    // 12.5, or 0.039 across and 0.25 up.
    const float sw = side / r.width, sh = side / r.height;
    const Color32 white = ctx.Modulate(Color(1, 1, 1, 0.9f));
    const int base = static_cast<int>(verts.size());
    verts.push_back({at(0.5f - sw * 0.4f, 0.5f - sh * 0.5f), white, {0, 0}});
    verts.push_back({at(0.5f + sw * 0.6f, 0.5f), white, {0, 0}});
    verts.push_back({at(0.5f - sw * 0.4f, 0.5f + sh * 0.5f), white, {0, 0}});
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
  ctx.DrawGeometry(nullptr, verts, idx);
  // Negative progress means no bar; values above 1 draw a full one.
  if (progress_ >= 0) {
    const float p = std::clamp(progress_, 0.0f, 1.0f);
    ctx.FillQuad(at(0, 0), u, v * 0.03f, Color(0, 0, 0, 0.35f));
    if (p > 0) ctx.FillQuad(at(0, 0), u * p, v * 0.03f, Color(1, 1, 1, 0.9f));
  }
}

}  // namespace engine
