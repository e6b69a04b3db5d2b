#pragma once
// A component that places and sizes the children of its object. The frame's layout step
// visits every controller marked since the last step in one pass, axis by axis: first
// children before parents, so a group knows what its child groups need, then parents
// before children, so a child group lays out inside the size its parent just gave it.

namespace engine {

class RectTransform;

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  // Along axis 0 (width) or 1 (height): work out what the children need, for this pass.
  virtual void CalculateLayoutInput(int axis) { (void)axis; }
  // Along the same axis: place and size the children.
  virtual void SetLayout(int axis) = 0;
};

}  // namespace engine
