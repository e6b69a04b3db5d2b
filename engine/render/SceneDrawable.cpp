/*
 * Keeps the sorting-layer names per world and turns a drawable's layer name into its place in that
 * list, searched afresh on each call, so a replaced list applies at once.
 */
#include "engine/render/SceneDrawable.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
struct Layers {
  std::vector<std::string> names{"Default"};
};
}  // namespace

void SceneDrawable::SetSortingLayers(World& world, std::vector<std::string> names) {
  // A missing "Default" goes in at the back and shifts the given names up: {"A", "B"} leaves A at
  // 1.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  world.Statics<Layers>().names = std::move(names);
}

const std::vector<std::string>& SceneDrawable::SortingLayers(World& world) { return world.Statics<Layers>().names; }

int SceneDrawable::sortingLayerIndex() const {
  if (!HasWorld()) return 0;
  const auto& names = SortingLayers(world());
  // Used only when no name matches: with {"Back", "Default"}, an unknown layer gives 1.
  int fallback = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == sortingLayerName_) return static_cast<int>(i);
    if (names[i] == "Default") fallback = static_cast<int>(i);
  }
  return fallback;
}

void SceneDrawable::Register(Registry& r) {
  r.Add<SceneDrawable, Component>("SceneDrawable")
      .Field("sortingOrder", &SceneDrawable::sortingOrder_)
      .Field("sortingLayerName", &SceneDrawable::sortingLayerName_)
      .Method("set_sortingOrder", &SceneDrawable::SetSortingOrder);
}

}  // namespace engine
