#pragma once
// A component that tells layout groups how big its object would like to be.

namespace engine {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  // Sizes along axis 0 (width) or 1 (height): the least it accepts, the size it prefers,
  // and its share of any space left over (0: none).
  virtual void GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const = 0;
};

}  // namespace engine
