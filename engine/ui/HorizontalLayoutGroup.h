#pragma once
// Lays out its active children left to right inside its own rectangle: padding inside
// the edges, `spacing` between neighbours, the row placed by childAlignment. When it
// controls a child's size it gives the child its preferred size (from the child's layout
// elements, an image's native size for example) and shares out any space left over to
// children that take it (childForceExpand makes every child take a share). When it does
// not control the size, the child keeps its own size and sits in its cell by
// childAlignment.
//
// The frame's layout step lays a group out when it or its children changed (see
// LayoutController); a group can also be laid out at once with SetLayoutHorizontal() and
// SetLayoutVertical(). A laid-out child's anchors move to the group's upper-left corner.

#include <vector>

#include "engine/render/TextAnchor.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class Registry;
class RectTransform;

class HorizontalLayoutGroup : public LayoutController, public ILayoutElement {
 public:
  static void Register(Registry& r);

  float spacing() const { return spacing_; }
  void SetSpacing(float s) { Change(spacing_, s); }
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { Change(padding_, p); }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { Change(childAlignment_, a); }
  bool reverseArrangement() const { return reverseArrangement_; }
  void SetReverseArrangement(bool v) { Change(reverseArrangement_, v); }
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool v) { Change(childControlWidth_, v); }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool v) { Change(childControlHeight_, v); }
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { Change(childForceExpandWidth_, v); }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { Change(childForceExpandHeight_, v); }
  bool childScaleWidth() const { return childScaleWidth_; }
  void SetChildScaleWidth(bool v) { Change(childScaleWidth_, v); }
  bool childScaleHeight() const { return childScaleHeight_; }
  void SetChildScaleHeight(bool v) { Change(childScaleHeight_, v); }

  // Places (and, when controlled, sizes) the children along x, then along y.
  void SetLayoutHorizontal();
  void SetLayoutVertical();

  // The row's own needs, for a group laid out inside another group.
  void GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const override;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 private:
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };
  template <class T>
  void Change(T& field, T v) {
    if (field == v) return;
    field = v;
    SetLayoutDirty();
  }

  void GatherChildren(std::vector<RectTransform*>& out) const;
  Sizes ChildSizes(RectTransform* child, int axis) const;
  Sizes Totals(int axis, const std::vector<RectTransform*>& children) const;
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  void SetChildrenAlongAxis(int axis);

  float spacing_ = 0;
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  bool reverseArrangement_ = false;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childScaleWidth_ = false;
  bool childScaleHeight_ = false;
  // What the layout pass worked out children first, for the parents-first half.
  std::vector<RectTransform*> children_;
  Sizes totals_[2];
  bool inputReady_[2] = {false, false};
};

}  // namespace engine
