#pragma once
// Lays out its active children left to right inside its own rectangle: padding inside
// the edges, `spacing` between neighbours, the row placed by childAlignment. When it
// controls a child's size it gives the child its preferred size (from the child's layout
// elements, an image's native size for example) and shares out any space left over to
// children that take it (childForceExpand makes every child take a share). When it does
// not control the size, the child keeps its own size and sits in its cell by
// childAlignment.
//
// The frame's layout step lays out every active group, outer groups first; a group can
// also be laid out at once with SetLayoutHorizontal() and SetLayoutVertical(). A laid-out
// child's anchors move to the group's upper-left corner.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Registry;
class RectTransform;
class World;

class HorizontalLayoutGroup : public Component, public ILayoutElement {
 public:
  static void Register(Registry& r);

  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor a) { childAlignment_ = a; }
  bool reverseArrangement() const { return reverseArrangement_; }
  void SetReverseArrangement(bool v) { reverseArrangement_ = v; }
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool v) { childControlWidth_ = v; }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool v) { childControlHeight_ = v; }
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { childForceExpandWidth_ = v; }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { childForceExpandHeight_ = v; }
  bool childScaleWidth() const { return childScaleWidth_; }
  void SetChildScaleWidth(bool v) { childScaleWidth_ = v; }
  bool childScaleHeight() const { return childScaleHeight_; }
  void SetChildScaleHeight(bool v) { childScaleHeight_ = v; }

  // Places (and, when controlled, sizes) the children along x, then along y.
  void SetLayoutHorizontal();
  void SetLayoutVertical();

  // The row's own needs, for a group laid out inside another group.
  void GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const override;

  // The frame's layout step over a whole world.
  static void LayoutAll(World& world);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Census {
    int enabled = 0;
  };
  struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
  };

  std::vector<RectTransform*> LayoutChildren() const;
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
  bool counted_ = false;
};

}  // namespace engine
