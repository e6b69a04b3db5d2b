#include "game/Game/Levels/LevelsContainerSO.h"

#include <string>

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Game/Levels/LevelComponent.h"

void LevelsContainerSO::Register(engine::Registry& r) {
  r.Add<LevelsContainerSO, engine::Asset>("LevelsContainerSO")
      .Field("_levels", &LevelsContainerSO::_levels)
      .Check([](const LevelsContainerSO& levels, engine::CheckContext& ctx) {
        // Play would have no level to start.
        if (levels._levels.empty()) ctx.Error("_levels", "no levels: Play would do nothing");
      });
}

engine::Ref<LevelComponent> LevelsContainerSO::Search(int keySearch) {
  if (keySearch < 0) {
    engine::World* w = HasWorld() ? &world() : engine::World::Current();
    if (w) w->log().LogError("Levels Out Of Range " + std::to_string(keySearch));
    // Callers always need a level to load; the first one is the least surprising.
    keySearch = 0;
  }
  if (_levels.empty()) return {};
  const size_t index = static_cast<size_t>(keySearch);
  return (index < _levels.size() ? _levels[index] : _levels.back()).Get();
}
