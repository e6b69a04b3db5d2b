/*
 * Finds the world's one scene list, installing an empty one on first request.
 */
#include "engine/content/SceneList.h"

#include "engine/core/World.h"

namespace engine {

SceneList& SceneList::Of(World& world) {
  if (SceneList* list = world.TryGet<SceneList>()) return *list;
  return world.Install<SceneList>(std::make_unique<SceneList>());
}

}  // namespace engine
