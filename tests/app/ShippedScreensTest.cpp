/*
 * Runs the shipped home screen headless and checks the settings popup's fade and its sound
 * switches. Each test starts its own game on a fresh data folder, drives it by calling the popup
 * container and the toggles directly, and moves time on by hand, so what it sees depends on the
 * steps and seconds it asks for. The audio test also restarts the game, to show that the switches
 * are remembered.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
    host->world().AdvanceSeconds(0.5);
  }
  void TearDown() override {
    // The game is shut down first, so that it no longer uses the data folder when that is removed.
    host.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  // Valid only while the game is running, since the instance is dereferenced without a check.
  ZK_Popup::ZKPopupContainer& popups() { return *ZK_Popup::ZKPopupContainer::InstanceOrNull(); }

  fs::path data;
  std::unique_ptr<app::ScriptHost> host;
};

TEST_F(ShippedScreensTest, APopupFadesInEveryTimeItIsShown) {
  // The second round matters: a popup left opaque by its first showing would pass once and then
  // appear without a fade.
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(testing::Message() << "showing " << time);
    popups().Show("settings");
    ZK_Popup::ZKPopup* shown = popups().LastPopup();
    ASSERT_NE(shown, nullptr);
    auto* group = shown->GetComponent<engine::CanvasGroup>();
    // A single step samples the start of the fade; the half second after it is enough to finish.
    host->world().Step();
    EXPECT_LT(group->alpha(), 0.5f) << "it starts from transparent";
    host->world().AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    popups().HideLastPopup();
    host->world().AdvanceSeconds(0.5);
    EXPECT_EQ(popups().LastPopup(), nullptr);
  }
}

TEST_F(ShippedScreensTest, TheSettingsSwitchesMuteTheirChannelsNowAndAfterARestart) {
  auto* audio = ZK_Audio::AudioManager::InstanceOrNull();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->listAudioSourcePool.size(), 5u);
  // Both channels start unmuted, so the mutes seen later must come from the switches.
  EXPECT_FALSE(audio->bgm->mute());
  EXPECT_FALSE(audio->listAudioSourcePool[0]->mute());

  popups().Show("settings");
  host->world().Step();
  engine::GameObject* panel = popups().LastPopup()->gameObject()->transform()->Find("Panel")->gameObject();
  for (const char* name : {"Sound", "Music"}) {
    // OnToggle flips the current state, so one call for each switch turns it off.
    panel->transform()->Find(name)->gameObject()->GetComponent<ZK_Audio::AudioSettingToggle>()->OnToggle();
  }
  for (const auto& s : audio->listAudioSourcePool) EXPECT_TRUE(s->mute());
  EXPECT_TRUE(audio->bgm->mute());

  std::string error;
  ASSERT_TRUE(host->Restart(error)) << error;
  host->world().AdvanceSeconds(0.5);  // the stored switches are applied as home starts
  // The manager is looked up again, because a pointer from before the restart may no longer be
  // valid.
  audio = ZK_Audio::AudioManager::InstanceOrNull();
  ASSERT_NE(audio, nullptr);
  for (const auto& s : audio->listAudioSourcePool) EXPECT_TRUE(s->mute());
  EXPECT_TRUE(audio->bgm->mute());
}

}  // namespace
