/*
 * Checks the label that the home screen writes on its first frame, over a table of stored level
 * indexes. Each case builds a fresh world and passes its number from the settings store through
 * the saved-int asset to the component, so no case sees another's state. One world step fills the
 * label, and a second shows that a later save leaves it alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/GameTypes.h"
#include "game/UI/GamePlay/HomeScreen.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(HomeScreen, ShowsTheStoredLevelOneBasedOnItsFirstFrameOnly) {
  app::RegisterAllTypes();
  struct Case {
    int stored;
    int levels;  // 0: no level list set
    const char* shown;
  };
  // Past the last level (a damaged store) it shows the level that is played, and never
  // overflows the step to a one-based number.
  for (const Case& c :
       {Case{0, 0, "Level 1"}, Case{9, 0, "Level 10"}, Case{9, 12, "Level 10"}, Case{25, 12, "Level 12"},
        Case{INT_MAX, 12, "Level 12"}, Case{INT_MAX, 0, "Level 2147483647"}}) {
    SCOPED_TRACE(c.stored);
    HeadlessWorld world;
    world.Get<engine::SettingsStore>().SetInt("cur_level", c.stored);
    auto* cur = static_cast<IntSaveAndLoadSO*>(
        world.AdoptAsset(std::make_unique<IntSaveAndLoadSO>(), "Values/CurLevelIndex.json"));
    cur->keyPrefab = "cur_level";
    cur->Load();

    engine::GameObject* go = world.CreateGameObject("Home", nullptr, true);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText("Level ?");
    auto* home = go->AddComponent<HomeScreen>();
    home->_curLevelIndex = cur;
    home->levelIndexText = label;
    if (c.levels > 0) {
      auto* levels = static_cast<LevelsContainerSO*>(
          world.AdoptAsset(std::make_unique<LevelsContainerSO>(), "Levels/LevelsContainer.json"));
      // Only the count matters, so the entries stay default-made. With 12 of them a stored 25
      // shows as 12.
      levels->_levels.resize(static_cast<size_t>(c.levels));
      home->_levelsContainerSO = levels;
    }
    EXPECT_EQ(label->text(), "Level ?") << "nothing before the first frame";
    world.Step();
    EXPECT_EQ(label->text(), c.shown);

    // Halving first keeps INT_MAX from overflowing. A refresh would show in the small cases: 0
    // saves 4, which would read Level 5.
    cur->Save(c.stored / 2 + 4);
    world.Step();
    EXPECT_EQ(label->text(), c.shown) << "not refreshed later";
  }
}

}  // namespace
