/*
 * Works out a UI rectangle from its anchors, pivot and size against the parent's rectangle, or
 * against the screen when no RectTransform is above. Recompute fills the cache that rect() reads,
 * and asking the parent for its size first brings the ancestors up to date. A changed size or
 * anchor goes through MarkDirty, which spreads down the children. Position is not cached:
 * localPosition derives it on each call, so moving a rectangle marks nothing dirty.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/World.h"

namespace engine {

namespace {
// Centred on the origin: an 800 by 600 screen gives {-400, -300, 800, 600}.
Rect ScreenRect(Vector2 s) { return {-s.x / 2, -s.y / 2, s.x, s.y}; }
}  // namespace

Vector2 RectTransform::ScreenNow() const {
  if (gameObject() && gameObject()->HasWorld()) return gameObject()->world().ScreenSize();
  return {0, 0};
}

Vector2 RectTransform::ParentSize() const {
  if (const RectTransform* p = Of(parent())) return p->size();
  return ScreenNow();
}

void RectTransform::Recompute() const {
  const RectTransform* p = Of(parent());
  Vector2 ps;
  if (p) {
    ps = p->size();
  } else {
    ps = ScreenNow();
    // screenSeen_ starts at -1, -1, so the first pass without a parent rectangle normally counts
    // as a change.
    if (ps != screenSeen_) {
      // Everything below was worked out against the old screen.
      screenSeen_ = ps;
      if (sink_) sink_->OnLayoutInputChanged();
      for (Transform* c : children())
        if (RectTransform* rc = Of(c)) rc->MarkDirty();
    }
  }
  // Tells rect() whether it must also compare the screen size on each read.
  parentRect_ = p != nullptr;
  // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 100, w is 500; a pivot of
  // 0.5 then puts x at -250.
  const float w = ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  const float h = ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  rectCache_ = {-pivot_.x * w, -pivot_.y * h, w, h};
  dirty_ = false;
}

void RectTransform::MarkDirty() {
  // Told even when already dirty, since the early return below would otherwise swallow the news.
  if (sink_) sink_->OnLayoutInputChanged();
  // A dirty rect has only dirty rects below it: nothing to do further down.
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children())
    if (RectTransform* rc = Of(c)) rc->MarkDirty();
}

void RectTransform::TellParentSink() const {
  if (const RectTransform* p = Of(parent()); p && p->sink_) p->sink_->OnLayoutInputChanged();
}

void RectTransform::SetLayoutDirty() { TellParentSink(); }

void RectTransform::OnTransformParentChanged() {
  // The old parent heard of it through its children's list; the rectangle now follows another.
  MarkDirty();
}

Vector3 RectTransform::localPosition() const {
  const RectTransform* p = Of(parent());
  const Rect pr = p ? p->rect() : ScreenRect(ScreenNow());
  const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax + anchoredPosition_.x, pr.y + pr.height * ay + anchoredPosition_.y, localZ_};
}

void RectTransform::SetLocalPosition(Vector3 p) {
  // Shifts by the difference, so the anchors' share of the position need not be solved for.
  const Vector3 cur = localPosition();
  anchoredPosition_ = anchoredPosition_ + Vector2{p.x - cur.x, p.y - cur.y};
  localZ_ = p.z;
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 offset = v - offsetMin();
  // Moving by this share while the size shrinks by the whole offset keeps the upper-right corner
  // in place.
  anchoredPosition_ = anchoredPosition_ + Vector2{offset.x * (1 - pivot_.x), offset.y * (1 - pivot_.y)};
  SetSizeDelta(sizeDelta_ - offset);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  anchoredPosition_ = anchoredPosition_ + Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
  SetSizeDelta(sizeDelta_ + offset);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Vector2 ps = ParentSize();
  Vector2 sd = sizeDelta_;
  // Any axis but 0 counts as vertical. Asking for 300 under a parent 800 wide with anchors 0 and 1
  // stores -500.
  if (axis == 0)
    sd.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sd.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(sd);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = TransformPoint({r.x, r.y, 0});
  out[1] = TransformPoint({r.x, r.y + r.height, 0});
  out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine

#include "engine/reflect/Registry.h"

namespace engine {
void RectTransform::Register(Registry& r) {
  r.Add<RectTransform, Transform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_)
      .Setter<Vector2>("set_anchoredPosition", [](RectTransform& t, Vector2 v) { t.SetAnchoredPosition(v); })
      .Setter<Vector2>("set_sizeDelta", [](RectTransform& t, Vector2 v) { t.SetSizeDelta(v); });
}
}  // namespace engine
