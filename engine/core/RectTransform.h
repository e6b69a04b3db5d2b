#pragma once
// Placement of a UI element inside its parent's rectangle.
//
// The rectangle is kept, not recomputed on every read: it is worked out again only after
// it or an ancestor changed (anchors, pivot, size, parent, or the screen for a rect with
// no rect above it), so reading it costs one walk up at most. A layout controller on the
// object (see engine/ui) listens through a LayoutSink and hears when its own rectangle,
// or the list, order, activity or size of its children, may have changed.

#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {
class Registry;
class RectTransform;

// What a rectangle tells the layout controller on its object.
class LayoutSink {
 public:
  virtual ~LayoutSink() = default;
  virtual void OnLayoutInputChanged() = 0;
};

class RectTransform : public Transform {
 public:
  RectTransform() { rect_ = true; }
  static void Register(Registry& r);
  // Null for a plain transform.
  static RectTransform* Of(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
  static const RectTransform* Of(const Transform* t) {
    return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
  }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { Change(anchorMin_, v); }
  void SetAnchorMax(Vector2 v) { Change(anchorMax_, v); }
  void SetPivot(Vector2 v) { Change(pivot_, v); }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { Change(sizeDelta_, v); }

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space, relative to the pivot.
  const Rect& rect() const {
    if (dirty_ || (!parentRect_ && screenSeen_ != ScreenNow())) Recompute();
    return rectCache_;
  }
  Vector2 size() const {
    const Rect& r = rect();
    return {r.width, r.height};
  }
  // Sets the size along one axis (0 = horizontal, 1 = vertical) against the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The local position follows the anchors and the parent's rectangle.
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;

  // Size of the parent rectangle; a root rect uses the world's screen size.
  Vector2 ParentSize() const;
  // World-space corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;

  // A layout element on this object now asks for another size: the controller above
  // hears of it.
  void SetLayoutDirty();
  // The layout controller of this object (one at most), or null.
  void SetLayoutSink(LayoutSink* sink) { sink_ = sink; }
  LayoutSink* layoutSink() const { return sink_; }

 protected:
  void OnEnable() override { TellParentSink(); }
  void OnDisable() override { TellParentSink(); }
  void OnTransformParentChanged() override;
  void OnTransformChildrenChanged() override {
    if (sink_) sink_->OnLayoutInputChanged();
  }

 private:
  friend class World;
  void Change(Vector2& field, Vector2 v) {
    if (field == v) return;
    field = v;
    TellParentSink();
    MarkDirty();
  }
  // This rectangle and every one below it are worked out again when next read.
  void MarkDirty();
  void TellParentSink() const;
  void Recompute() const;
  Vector2 ScreenNow() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vector2 lastReportedSize_{-1, -1};
  LayoutSink* sink_ = nullptr;
  mutable Rect rectCache_{};
  mutable Vector2 screenSeen_{-1, -1};  // the screen size a rect with no rect above was worked out for
  mutable bool dirty_ = true;
  mutable bool parentRect_ = false;  // the parent was a RectTransform at the last recompute
};

}  // namespace engine
