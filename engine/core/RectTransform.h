#pragma once
// Placement of a UI element inside its parent's rectangle.

#include "engine/core/Transform.h"

namespace engine {
class Registry;

class RectTransform : public Transform {
 public:
  static void Register(Registry& r);
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
  void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
  void SetPivot(Vector2 v) { pivot_ = v; }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
  void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vector2 size() const { return {rect().width, rect().height}; }
  // Sets the size along one axis (0 = horizontal, 1 = vertical) against the current anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The local position follows the anchors and the parent's rectangle.
  Vector3 localPosition() const override;
  void SetLocalPosition(Vector3 p) override;

  // Size of the parent rectangle; a root rect uses the world's screen size.
  Vector2 ParentSize() const;
  // World-space corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  friend class World;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  float localZ_ = 0;
  Vector2 lastReportedSize_{-1, -1};
};

}  // namespace engine
