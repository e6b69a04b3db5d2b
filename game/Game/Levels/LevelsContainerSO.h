#pragma once
// The ordered list of level templates; position = level index (0-based). As a condition
// value it is the number of levels, so content can ask "has every level been won?"
// without writing the count down a second time. A level's template is built when it is
// first played, not when home loads the list: forty levels read from JSON at once made the
// frame that builds home the longest of the launch.

#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Asset.h"
#include "engine/reflect/LazyRef.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"
#include "game/Utility/ISearch.h"

class LevelComponent;

class LevelsContainerSO : public engine::Asset,
                          public ISearch<int, engine::Ref<LevelComponent>>,
                          public ZK_Conditions_Inspector_Game::ITypeCondition<int> {
 public:
  static void Register(engine::Registry& r);

  int LevelsLength() const { return static_cast<int>(_levels.size()); }
  int ValueCondition() const override { return LevelsLength(); }
  // The level at `keySearch`; a key at or past the end gives the last level. A negative
  // key is reported and gives the first level. None when the list is empty, or when the
  // level's template cannot be built (reported then).
  engine::Ref<LevelComponent> Search(int keySearch) override;

  std::vector<engine::LazyRef<LevelComponent>> _levels;
};
