#pragma once
// The ordered list of level templates; position = level index (0-based).

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Object.h"
#include "game/Utility/ISearch.h"

class LevelComponent;

class LevelsContainerSO : public engine::Asset, public ISearch<int, engine::Ref<LevelComponent>> {
 public:
  static void Register(engine::Registry& r);

  int LevelsLength() const { return static_cast<int>(_levels.size()); }
  // The level at `keySearch`; a key at or past the end gives the last level. A negative
  // key is reported and gives the first level. None only when the list is empty.
  engine::Ref<LevelComponent> Search(int keySearch) override;

  std::vector<engine::Ref<LevelComponent>> _levels;
};
