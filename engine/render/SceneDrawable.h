#pragma once
// Base of everything drawn in the scene through the main camera (sprites, skeletons).
// Drawables are drawn back to front by sorting layer, then sortingOrder, then tree order.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Registry;
class RenderContext;
class World;

class SceneDrawable : public Component {
 public:
  static void Register(Registry& r);

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  // The layer's place in the world's sorting layers; an unknown layer sorts as "Default".
  int sortingLayerIndex() const;

  // Draws through ctx's view (the main camera).
  virtual void Draw(RenderContext& ctx) = 0;

  // The world's sorting layers, back to front; "Default" is always one of them.
  static void SetSortingLayers(World& world, std::vector<std::string> names);
  static const std::vector<std::string>& SortingLayers(World& world);

 protected:
  SceneDrawable() = default;

 private:
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

}  // namespace engine
