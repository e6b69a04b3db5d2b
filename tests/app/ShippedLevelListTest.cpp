/*
 * Follows the level list from the loading screen to a running level and counts how many of its
 * templates have been built: none on home, exactly one after Play. The stored progress is written
 * between those two counts, so the level that gets built must be the one the stored index names.
 * The last checks tie the list entry, the loader's template and the running level together.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/PlayerScript.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelsContainerSO.h"
#include "game/GameQueries.h"
#include "game/Manager/GameManager.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

int BuiltLevels(const LevelsContainerSO& levels) {
  int built = 0;
  for (const auto& level : levels._levels) built += level.IsBuilt() ? 1 : 0;
  return built;
}

// Home builds none of the level templates its list names; playing builds the one played,
// from wherever the stored progress is, and it plays as a level read at once would.
TEST(ShippedLevelList, HomeBuildsNoLevelAndPlayBuildsTheOnePlayed) {
  // The first, an inner and the last index of the 40 levels, each with a newly started game.
  for (int stored : {0, 7, 39}) {
    SCOPED_TRACE("stored level index " + std::to_string(stored));
    const fs::path data = fs::temp_directory_path() / ("rs_level_list_" + std::to_string(::getpid()));
    fs::remove_all(data);
    std::string error;
    // From the loading screen, as a player starts the game.
    auto game =
        StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data"}, error);
    ASSERT_TRUE(game) << error;
    engine::World& world = game->world();
    world.log().SetEcho(false);
    app::PlayerScript toHome;
    ASSERT_TRUE(toHome.Parse("home.play", "wait-until active Canvas/Home/PlayButton 30\n", error)) << error;
    std::ostringstream err;
    ASSERT_EQ(toHome.Run(*game, err), 0) << err.str();

    // This looks the asset up among those already loaded instead of loading it, so the check
    // proves that home itself read the list.
    auto* levels = dynamic_cast<LevelsContainerSO*>(world.FindLoadedAsset("Levels/LevelsContainer.json"));
    ASSERT_NE(levels, nullptr) << "home reads the level list";
    ASSERT_EQ(levels->LevelsLength(), 40);
    EXPECT_EQ(BuiltLevels(*levels), 0);
    auto& loader = world.Get<engine::ContentLoader>();
    // The loader must not hold the template either; an unbuilt list entry alone would not show
    // that.
    EXPECT_EQ(loader.FindTemplate(levels->_levels[static_cast<size_t>(stored)].path()), nullptr);

    // Both values are set before the tap, so that the level to play and the progress reached
    // agree.
    ASSERT_TRUE(game::SetValueAsset(world, "Values/CurLevelIndex.json", std::to_string(stored), error)) << error;
    ASSERT_TRUE(game::SetValueAsset(world, "Values/LastLevelIndex.json", std::to_string(stored), error)) << error;
    app::PlayerScript play;
    ASSERT_TRUE(play.Parse("play.play", "tap Canvas/Home/PlayButton\nwait-until answers 30\n", error)) << error;
    // Commands run in order and a nonzero result means the script failed; err then holds the
    // reason.
    ASSERT_EQ(play.Run(*game, err), 0) << err.str();

    EXPECT_EQ(BuiltLevels(*levels), 1);
    const auto& played = levels->_levels[static_cast<size_t>(stored)];
    ASSERT_TRUE(played.IsBuilt());
    // Compared by address: the entry must point at the loader's own template, not at a second
    // build of it.
    EXPECT_EQ(played->gameObject(), loader.FindTemplate(played.path()));
    auto managers = world.FindObjectsOfType<GameManager>();
    ASSERT_EQ(managers.size(), 1u);
    LevelComponent* level = managers.front()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelIndex(), played->LevelIndex());
    // The index counts from 0 and the shown number from 1, so stored index 7 reads "level 8 stage
    // 1".
    EXPECT_EQ(game::LevelShown(world), "level " + std::to_string(stored + 1) + " stage 1");
    EXPECT_FALSE(game::ShownAnswers(world).empty());
    // One logged error anywhere since the start fails the run, even if the level looks right.
    for (const auto& line : world.log().lines()) EXPECT_NE(line.level, engine::DebugLog::Level::Error) << line.text;
    // The game goes first, so that nothing still uses the data folder when it is removed. The next
    // round uses the same folder name.
    game.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
}

}  // namespace
