#pragma once
// Writes the one-based number of the level the player will play next on the home screen.

#include "engine/base/Object.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}
class IntSaveAndLoadSO;
class LevelsContainerSO;

class HomeScreen : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  // Once: the label is not refreshed while the home screen stays up.
  void Start() override;

  engine::Ref<IntSaveAndLoadSO> _curLevelIndex;
  engine::Ref<engine::Text> levelIndexText;
  // Optional: the levels, so that a stored index past the last one shows the level played.
  engine::Ref<LevelsContainerSO> _levelsContainerSO;
};
