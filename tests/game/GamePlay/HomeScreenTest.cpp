#include "app/Boot.h"
#include "game/UI/GamePlay/HomeScreen.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "tests/support/HeadlessWorld.h"

namespace {

TEST(HomeScreen, ShowsTheStoredLevelOneBasedOnItsFirstFrameOnly) {
  app::RegisterAllTypes();
  struct Case {
    int stored;
    const char* shown;
  };
  for (const Case& c : {Case{0, "Level 1"}, Case{9, "Level 10"}}) {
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
    EXPECT_EQ(label->text(), "Level ?") << "nothing before the first frame";
    world.Step();
    EXPECT_EQ(label->text(), c.shown);

    cur->Save(c.stored + 4);
    world.Step();
    EXPECT_EQ(label->text(), c.shown) << "not refreshed later";
  }
}

}  // namespace
