// Level select, as shipped: one picture per level the level list names, and none of them
// an answer of any stage, so the list gives no riddle away.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Boot.h"
#include "engine/render/Sprite.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/Game/Levels/StageComponent.h"
#include "game/Utility/ScrollerData/SpriteDataContainerSO.h"

namespace {

TEST(ShippedLevelSelect, ShowsOneNeutralPicturePerLevel) {
  auto world = app::MakeWorld(RS_CONTENT_DIR, app::Project{}, 1, std::make_unique<engine::VirtualClock>());
  auto* levels = world->LoadAsset<LevelsContainerSO>("Levels/LevelsContainer.json");
  auto* pictures = world->LoadAsset<SpriteDataContainerSO>("Lists/LevelPictures.json");
  ASSERT_TRUE(levels && pictures);
  EXPECT_EQ(pictures->container.size(), static_cast<size_t>(levels->LevelsLength()))
      << "level select lists exactly the levels there are";

  std::set<std::string> answers;
  for (const auto& level : levels->_levels) {
    ASSERT_TRUE(level);
    for (const auto& stage : level->_arrStages)
      if (stage && stage->_buttonAnswerDatas)
        for (const auto& a : *stage->_buttonAnswerDatas)
          if (a.Icon) answers.insert(a.Icon->path());
  }
  ASSERT_FALSE(answers.empty());
  for (const SpriteData& p : pictures->container) {
    ASSERT_TRUE(p.image) << p.name;
    EXPECT_EQ(answers.count(p.image->path()), 0u) << p.name << " shows an answer: " << p.image->path();
  }
}

}  // namespace
