// The authored game screen of tests/fixtures/manager: home label, play button, game
// manager, progress bar, popups and following camera, loaded from JSON and played
// through two levels the way a player would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/GameTypes.h"
#include "game/Manager/GameManager.h"
#include "game/UI/GamePlay/LevelProgressDisplay.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "tests/support/HeadlessWorld.h"

namespace {

class GameFlowSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }

  static std::filesystem::path Fixture() { return std::string(RS_FIXTURES_DIR) + "/manager"; }
  // ASSERT_TRUE returns from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well. The loader's errors are joined into the message so a broken fixture
  // explains itself.
  void Load(engine::World& world) {
    const bool loaded = world.LoadSceneNow("Scenes/Game.json");
    std::string errors;
    for (const auto& e : world.Get<engine::ContentLoader>().lastErrors()) errors += e.ToString() + "\n";
    ASSERT_TRUE(loaded) << errors;
  }
  static void Frames(engine::World& world, int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  static std::string Label(engine::World& world, const char* path) {
    return world.FindByPath(path)->GetComponent<engine::Text>()->text();
  }
  // Ids come in the order of the popup stack, so comparing the vector checks order as well as
  // presence.
  static std::vector<std::string> Shown() {
    std::vector<std::string> ids;
    for (const auto& p : ZK_Popup::ZKPopupContainer::Instance()->popupsActive()) ids.push_back(p->PopupId());
    return ids;
  }
  // Returns null for no level and also for more than one, so a non-null result proves that the
  // previous level is gone.
  static LevelComponent* OnlyLevel(engine::World& world) {
    auto levels = world.FindObjectsOfType<LevelComponent>();
    return levels.size() == 1 ? levels.front() : nullptr;
  }
};

TEST_F(GameFlowSceneTest, PlayTwoLevelsFromTheHomeScreen) {
  HeadlessWorld world(Fixture());
  ASSERT_NO_FATAL_FAILURE(Load(world));
  Frames(world, 1);
  EXPECT_EQ(Label(world, "Home/Label"), "Level 1");
  EXPECT_TRUE(world.LoadAsset<BoolVariableSO>("Values/IsRewardAdsAvailable.json")->ValueCondition());

  world.FindByPath("Home/Play")->GetComponent<engine::Button>()->onClick().Invoke();
  // The level is created after a short load delay, not inside the click, so frames have to pass
  // first.
  Frames(world, 3);
  LevelComponent* level = OnlyLevel(world);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->LevelIndex(), 1);
  EXPECT_EQ(Label(world, "Start"), "1");
  EXPECT_EQ(Label(world, "Next"), "2");
  auto* display = world.FindByPath("Progress")->GetComponent<LevelProgressDisplay>();
  EXPECT_EQ(display->Items().size(), 2u);
  auto* row = static_cast<engine::RectTransform*>(world.FindByPath("Progress")->transform());
  Frames(world, 2);  // the row is sized 0.02 s after the level starts
  EXPECT_FLOAT_EQ(row->sizeDelta().x, 10 + 10 + 80);
  EXPECT_FLOAT_EQ(row->sizeDelta().y, 50);

  // Stage 0's setup sent the camera to the focus object inside the level.
  engine::Camera* camera = engine::Camera::main(world);
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 15);
  const engine::Vector3 at = camera->transform()->position();
  EXPECT_NEAR(at.x, 3, 1e-3f);
  EXPECT_NEAR(at.y, 5, 1e-3f);
  EXPECT_NEAR(at.z, -10, 1e-3f);

  // The first level has two stages, matching its two progress items, so the second call wins it.
  level->_Inspector_NextStage();
  level->_Inspector_NextStage();
  // The completion popup follows the win after half a second.
  Frames(world, 30);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed"}));
  // The saved index moved from 0 to 1. The fallback of -1 would show that nothing had been stored.
  EXPECT_EQ(world.Get<engine::SettingsStore>().GetInt("cur_level_index", -1), 1);

  // Clears the first completion popup, so the one expected later must come from the second win.
  ZK_Popup::ZKPopupContainer::Instance()->HideAllPopups();
  world.LoadAsset<ZK_GameEvent::GameEventSO>("Events/PlayNextLevel.json")->Raise();
  Frames(world, 3);
  level = OnlyLevel(world);
  ASSERT_NE(level, nullptr);
  // The stored index is 1 while the level calls itself 2: here the authored number is one more
  // than the list position.
  EXPECT_EQ(level->LevelIndex(), 2);
  EXPECT_EQ(display->Items().size(), 1u);

  level->_Inspector_NextStage();
  // Long enough for both popups, as the second one comes 0.8 s after the win.
  Frames(world, 48);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"level_completed", "levels_done"}));
  EXPECT_EQ(world.Get<engine::SettingsStore>().GetInt("cur_level_index", -1), 1) << "stays on the last level";
  // This value counts won levels: 2 is one past the last list position, which marks the whole list
  // as done.
  EXPECT_EQ(world.Get<engine::SettingsStore>().GetInt("last_level_index", -1), 2);
  EXPECT_EQ(world.FindByPath("Features(Clone)"), nullptr) << "made at the next play request";
  world.LoadAsset<ZK_GameEvent::GameEventSO>("Events/ReplayLevel.json")->Raise();
  // No frame passes between the raise and this check, so the feature is created inside the request
  // itself.
  EXPECT_NE(world.FindByPath("Features(Clone)"), nullptr);
}

// Back pressed in the last frames before "wrong": the screen is on its way out when the
// popup falls due, and the popup stack, which stays, must not open it over home.
TEST_F(GameFlowSceneTest, APopupDueWhileTheScreenIsLeftDoesNotOpenOverTheNextOne) {
  HeadlessWorld world(Fixture());
  ASSERT_NO_FATAL_FAILURE(Load(world));
  Frames(world, 1);
  world.FindByPath("Home/Play")->GetComponent<engine::Button>()->onClick().Invoke();
  Frames(world, 3);
  LevelComponent* level = OnlyLevel(world);
  ASSERT_NE(level, nullptr);
  level->_Inspector_GameOver();
  Frames(world, 42);  // "wrong" is due 0.75 s after the loss, within the load's frames
  auto load = world.LoadSceneAsync("Scenes/Home.json", engine::LoadSceneMode::Single);
  for (int i = 0; i < 10 && !load->isDone(); ++i) {
    world.Step();
    EXPECT_TRUE(Shown().empty()) << "frame " << i << " of the load";
  }
  ASSERT_TRUE(load->succeeded());
  Frames(world, 60);
  EXPECT_TRUE(Shown().empty());
  EXPECT_NE(world.FindByPath("HomeScreen"), nullptr);
  EXPECT_EQ(OnlyLevel(world), nullptr) << "the level went with its screen";
  // Once the new screen is there, popups open again.
  ZK_Popup::ZKPopupContainer::Instance()->Show("wrong");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"wrong"}));
}

}  // namespace
