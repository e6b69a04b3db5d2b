/*
 * Drives the shipped home screen through popups, sound switches, music and the level-complete
 * celebration. The fixture starts a new game on home for each test, and the tests then either call
 * the popup container directly or run short player scripts that tap the way a player would. World
 * time moves only when a test steps or advances it, which is what lets a test look at an
 * animation's first frame and then at its end. Objects found before a restart must be looked up
 * again after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PlayerScript.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Audio/AudioManager.h"
#include "game/Audio/AudioSettingToggle.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// The shipped home screen, headless.
class ShippedScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = fs::temp_directory_path() / ("rs_shipped_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data);
    std::string error;
    host = StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data",
                              "--scene", "Scenes/Home.json"},
                             error);
    ASSERT_TRUE(host) << error;
    // Gives home time to start, so that the popup container and audio manager exist when a test
    // asks for them.
    host->world().AdvanceSeconds(0.5);
  }
  void TearDown() override {
    // The game is destroyed before its data folder is removed from under it.
    host.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  // Looked up on each call and not kept, so it stays right after a restart. It needs a running
  // world that has the container.
  ZK_Popup::ZKPopupContainer& popups() { return *ZK_Popup::ZKPopupContainer::InstanceOrNull(); }

  fs::path data;
  std::unique_ptr<app::ScriptHost> host;
};

TEST_F(ShippedScreensTest, APopupFadesInEveryTimeItIsShown) {
  // The second round matters most: a popup that kept the alpha of 1 from its first showing would
  // pass once and fail here.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(testing::Message() << "showing " << time);
    popups().Show("settings");
    ZK_Popup::ZKPopup* shown = popups().LastPopup();
    ASSERT_NE(shown, nullptr);
    auto* group = shown->GetComponent<engine::CanvasGroup>();
    // A single step runs just the start of the fade; half a second is then enough to finish it.
    host->world().Step();
    EXPECT_LT(group->alpha(), 0.5f) << "it starts from transparent";
    host->world().AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    popups().HideLastPopup();
    // Hiding also takes time, so the container is only expected to be empty after this wait.
    host->world().AdvanceSeconds(0.5);
    EXPECT_EQ(popups().LastPopup(), nullptr);
  }
}

TEST_F(ShippedScreensTest, TheSettingsSwitchesMuteTheirChannelsNowAndAfterARestart) {
  auto* audio = ZK_Audio::AudioManager::InstanceOrNull();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->listAudioSourcePool.size(), 5u);
  EXPECT_FALSE(audio->bgm->mute());
  EXPECT_FALSE(audio->listAudioSourcePool[0]->mute());

  // The toggles belong to the popup, so it has to be shown and stepped once before they can be
  // used.
  popups().Show("settings");
  host->world().Step();
  engine::GameObject* panel = popups().LastPopup()->gameObject()->transform()->Find("Panel")->gameObject();
  for (const char* name : {"Sound", "Music"}) {
    // The switches are found by object name under the panel. Both start unmuted, as checked above,
    // so one toggle each mutes them.
    panel->transform()->Find(name)->gameObject()->GetComponent<ZK_Audio::AudioSettingToggle>()->OnToggle();
  }
  for (const auto& s : audio->listAudioSourcePool) EXPECT_TRUE(s->mute());
  EXPECT_TRUE(audio->bgm->mute());

  std::string error;
  ASSERT_TRUE(host->Restart(error)) << error;
  // The old audio pointer belongs to the world from before the restart, so the manager is fetched
  // again below.
  host->world().AdvanceSeconds(0.5);  // the stored switches are applied as home starts
  audio = ZK_Audio::AudioManager::InstanceOrNull();
  ASSERT_NE(audio, nullptr);
  for (const auto& s : audio->listAudioSourcePool) EXPECT_TRUE(s->mute());
  EXPECT_TRUE(audio->bgm->mute());
}

}  // namespace

namespace {

// Home has one track: the same on the first launch as when the player comes back from a
// level that played another.
TEST_F(ShippedScreensTest, HomePlaysTheSameTrackOnLaunchAndAfterALevel) {
  auto* audio = ZK_Audio::AudioManager::InstanceOrNull();
  ASSERT_NE(audio, nullptr);
  // Tracks are compared by clip address, so the later check asks for the very same loaded clip.
  const engine::AudioClip* home = audio->bgm->clip().Get();
  ASSERT_NE(home, nullptr) << "home is not silent on the first launch";
  EXPECT_TRUE(audio->bgm->isPlaying());
  // A failed assertion inside a lambda leaves only the lambda; the test is marked as failed but
  // goes on after the call.
  auto run = [&](const std::string& text) {
    app::PlayerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("home_music.play", text, error)) << error;
    std::ostringstream err;
    ASSERT_EQ(script.Run(*host, err), 0) << err.str();
  };
  // The index counts from 0, so 1 picks the second level.
  run("set Values/CurLevelIndex.json 1\ntap Canvas/Home/PlayButton\nwait 2.5\n");
  EXPECT_NE(audio->bgm->clip().Get(), home) << "the second level has a track of its own";
  // Going back opens a question first. The short wait lets that popup come up before its Yes
  // button is tapped.
  run("back\nwait 0.4\ntap Popups/LeaveLevelPopup(Clone)/Panel/Yes\nwait 1\n");
  EXPECT_EQ(audio->bgm->clip().Get(), home) << "back home, home's track again";
  EXPECT_TRUE(audio->bgm->isPlaying());
}

// A won level celebrates with stars that fly out each time, and offers a way home.
TEST_F(ShippedScreensTest, LevelCompleteCelebratesAndLeadsHome) {
  auto run = [&](const std::string& text) {
    app::PlayerScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("complete.play", text, error)) << error;
    std::ostringstream err;
    ASSERT_EQ(script.Run(*host, err), 0) << err.str();
  };
  run("tap Canvas/Home/PlayButton\nwait 2.5\n");
  // Two showings prove that the star is put back to its small start each time, and does not stay
  // where the last flight ended.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(testing::Message() << "shown " << time);
    popups().Show("level_completed");
    engine::GameObject* star = host->world().FindByPath("Popups/LevelCompletedPopup(Clone)/Star3");
    ASSERT_NE(star, nullptr);
    host->world().Step();
    EXPECT_LT(star->transform()->localScale().x, 0.5f) << "it starts small";
    host->world().AdvanceSeconds(1.2);
    EXPECT_NEAR(star->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_GT(star->transform()->localPosition().y, 400.0f) << "and flies up out of the panel";
    // Only the first showing is hidden; the second stays open because the script below taps its
    // Home button.
    if (time == 1) {
      popups().HideLastPopup();
      host->world().AdvanceSeconds(0.5);
    }
  }
  run("tap Popups/LevelCompletedPopup(Clone)/Panel/Home\nwait 1\nexpect popup none\n"
      "expect active Canvas/Home true\n");
}

}  // namespace
