// The shipped game's levels bring their pictures onto the drawing device as they are
// built: every stage's, before the first of them is drawn.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/LevelPictures.h"
#include "game/Game/Levels/StageComponent.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

class LevelPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together give each test its own data directory, also when
    // several test processes run at once.
    data = fs::temp_directory_path() / ("rs_level_pictures_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
  }
  void TearDown() override {
    // The host goes first, so that nothing still works in the directory when it is removed. The
    // form with an error code lets a failed removal pass without throwing out of the teardown.
    host.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  // A failed ASSERT returns from this method only. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
  // that they do not go on with a null host.
  void Start() {
    std::string error;
    host = StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data",
                              "--scene", "Scenes/Home.json", "--screen", "540x960"},
                             error);
    ASSERT_TRUE(host) << error;
    host->world().AdvanceSeconds(0.5);
  }
  // Taps Play and runs frames up to the one that builds the first level; none is drawn.
  LevelComponent* PlayUntilTheLevelIsBuilt() {
    // A script that fails to parse or run marks the test as failed but does not return, so the
    // search below still takes place.
    app::PlayerScript tap;
    std::string error;
    std::ostringstream err;
    EXPECT_TRUE(tap.Parse("tap.play", "tap Canvas/Home/PlayButton\n", error)) << error;
    EXPECT_EQ(tap.Run(*host, err), 0) << err.str();
    engine::World& world = host->world();
    // The world is searched before each step, so the method returns as soon as a level exists and
    // runs no frame beyond that. After 60 frames without one it returns null, which the caller has
    // to check.
    for (int frame = 0; frame < 60; ++frame) {
      if (auto levels = world.FindObjectsOfType<LevelComponent>(true); !levels.empty()) return levels.front();
      world.Step();
    }
    return nullptr;
  }
  static std::vector<std::string> Paths(const std::vector<const engine::Sprite*>& sprites) {
    std::vector<std::string> paths;
    for (const engine::Sprite* s : sprites) paths.push_back(s->path());
    return paths;
  }

  fs::path data;
  std::unique_ptr<app::ScriptHost> host;
};

TEST_F(LevelPicturesTest, EveryStagesPicturesAreUploadedBeforeTheLevelIsFirstDrawn) {
  ASSERT_NO_FATAL_FAILURE(Start());
  engine::World& world = host->world();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  std::string error;
  // Drawing the home screen once brings the renderer into use in this world. The later test leaves
  // this step out, and there no picture may be loaded.
  ASSERT_TRUE(engine::RenderToImage(world, rgba, w, h, engine::HeadlessDevice::Preferred(), &error)) << error;
  engine::Renderer& renderer = engine::Renderer::Of(world);
  // An unchanged count after the level is built shows that the uploads found below cannot come
  // from drawing it.
  const uint64_t drawn = renderer.framesDrawn();

  LevelComponent* level = PlayUntilTheLevelIsBuilt();
  ASSERT_NE(level, nullptr) << "no level built within a second of the tap";
  EXPECT_EQ(renderer.framesDrawn(), drawn) << "the level has not been drawn yet";
  const std::vector<const engine::Sprite*> pictures = LevelPictures(*level->gameObject());
  const std::vector<std::string> paths = Paths(pictures);
  // The first level's props and answer icons, its second stage's too, which is not shown yet.
  for (const char* want : {"Art/Pictures/apple.svg", "Art/Pictures/pear.svg", "Art/Pictures/banana.svg"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), want), paths.end()) << want;
  ASSERT_GE(level->TotalStage(), 2);
  // This stage is still inactive, so a list that is not empty shows that LevelPictures also looks
  // into hidden objects.
  const auto second = LevelPictures(*level->_arrStages[1]->gameObject());
  EXPECT_FALSE(level->_arrStages[1]->gameObject()->activeSelf());
  EXPECT_FALSE(second.empty());
  // The pictures were collected from the level's root, so the check covers hidden stages as well
  // as the one on show.
  const engine::TextureCache& cache = renderer.resources().textures();
  for (const engine::Sprite* s : pictures) EXPECT_TRUE(cache.Uploaded(*s)) << s->path();
}

TEST_F(LevelPicturesTest, AWorldThatDrawsNoFramesDecodesNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NE(PlayUntilTheLevelIsBuilt(), nullptr);
  // A world that has drawn nothing need not have a renderer, so finding none passes too. If there
  // is one, its texture cache must be empty.
  if (auto* renderer = host->world().TryGet<engine::Renderer>()) {
    EXPECT_EQ(renderer->resources().textures().spriteCount(), 0u);
  }
}

}  // namespace
