/*
 * Caps a stored level index at the last playable one and warns the first time a world meets a
 * higher value.
 */
#include "game/Game/Levels/StoredLevelIndex.h"

#include <climits>
#include <string>

#include "engine/core/World.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

namespace StoredLevelIndex {
namespace {
struct Reported {
  bool told = false;
};
}  // namespace

int Read(engine::World& world, const IntSaveAndLoadSO& stored, int levelCount) {
  const int value = stored.Variable();
  // 40 levels give 39; with no known count the cap is 2147483646, so adding one still fits an int.
  const int last = levelCount > 0 ? levelCount - 1 : INT_MAX - 1;
  if (value <= last) return value;
  if (Reported& r = world.Statics<Reported>(); !r.told) {
    r.told = true;
    world.log().LogWarning("Stored level index " + std::to_string(value) + " under \"" + stored.keyPrefab +
                           "\" is past the last level; it is taken as " + std::to_string(last));
  }
  return last;
}

}  // namespace StoredLevelIndex
