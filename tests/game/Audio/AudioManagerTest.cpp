/*
 * Checks the music side of the audio manager: starting, replacing, stopping and muting one looping
 * source, and how a stored setting reaches it through a channel. The fixture writes two theme
 * files and a manager prefab, starts the world, and clears the backend's record after the
 * manager's first frame. Tests then compare the state of the music source with the list of calls
 * that the source made to the headless backend. The last test stands apart from the fixture and
 * uses a bare manager to see what happens without a music source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/Audio/AudioManager.h"
#include "game/GameTypes.h"
#include "game/Startup.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::HeadlessAudioBackend;
using Kind = HeadlessAudioBackend::Call::Kind;
using ZK_Audio::AudioManager;

// Playback times are compared with a margin of a millisecond, because they are floats built up
// from frame steps.
constexpr float kTolerance = 1e-3f;

// 8 kHz mono 16-bit: 16000 bytes a second.
std::string WavSeconds(double seconds) {
  audio_test::Wav w;
  w.rate = 8000;
  // Two bytes for each of the 8000 samples in a second, so the 2 second file has 32000 data bytes.
  w.dataBytes = static_cast<std::uint32_t>(seconds * 16000);
  return w.Bytes();
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    content.Write("Audio/theme.wav", WavSeconds(1.0));
    content.Write("Audio/boss.wav", WavSeconds(2.0));
    content.Write("Values/MusicOn.json",
                  R"({"type": "IntSaveAndLoadSO", "fields": {"keyPrefab": "music_on", "valueDefault": 1}})");
    content.Write("Events/MusicChanged.json", R"({"type": "ZK_GameEvent::GameEventSO"})");
    // Has no clip table and no sound switch, as just the music is tested. The loop flag and the
    // volume of 0.6 are authored here and looked for again in the recorded calls.
    content.Write("Resources/Prefab/AudioManager.json", R"({"objects": [
      {"id": "manager", "name": "AudioManager", "components": [{"type": "ZK_Audio::AudioManager", "fields": {
        "bgm": {"component": ["bgm", "AudioSource"]},
        "_musicOnSave": {"asset": "Values/MusicOn.json"},
        "_onMusicChangedEvent": {"asset": "Events/MusicChanged.json"}}}]},
      {"id": "bgm", "name": "BGM", "parent": "manager", "components": [{"type": "AudioSource", "fields": {
        "loop": true, "volume": 0.6, "playOnAwake": false}}]}
    ]})");
    content.Write("Scenes/Main.json", R"({"objects": [{"id": "camera"}]})");

    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(content.root()));
    ASSERT_TRUE(world->LoadSceneNow("Scenes/Main.json"));
    game::RunStartupHooks(*world);
    manager = AudioManager::InstanceOrNull();
    ASSERT_NE(manager, nullptr);
    // Checked early because the bgm and MusicCalls helpers dereference this field without a test
    // of their own.
    ASSERT_TRUE(manager->bgm);
    world->Step();  // first frame: the manager subscribes

    theme = Clip("Audio/theme.wav");
    boss = Clip("Audio/boss.wav");
    ASSERT_TRUE(theme && boss);
    // From here on the record holds what the test itself causes, which the exact call counts below
    // depend on.
    backend().Clear();
  }

  engine::Ref<engine::AudioClip> Clip(const std::string& path) {
    engine::ContentErrors errors;
    return engine::Ref<engine::AudioClip>(
        dynamic_cast<engine::AudioClip*>(world->Get<engine::ContentLoader>().LoadResource("clip", path, errors)));
  }
  HeadlessAudioBackend& backend() { return dynamic_cast<HeadlessAudioBackend&>(engine::AudioBackend::Of(*world)); }
  // What the music source told the backend.
  std::vector<HeadlessAudioBackend::Call> MusicCalls() {
    // Returns copies, so a list taken by a test does not change when more calls are recorded.
    std::vector<HeadlessAudioBackend::Call> out;
    for (const auto& c : backend().calls())
      if (c.source == manager->bgm->GetInstanceID()) out.push_back(c);
    return out;
  }
  engine::AudioSource& bgm() { return *manager->bgm; }

  audio_test::ScratchContent content;
  std::unique_ptr<engine::World> world;
  AudioManager* manager = nullptr;
  engine::Ref<engine::AudioClip> theme, boss;
};

TEST_F(AudioManagerTest, PlayBGMStartsTheClipOverEvenWhenItIsAlreadyPlaying) {
  manager->PlayBGM(theme);
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_EQ(bgm().clip(), theme);
  // The clip is 1 second long, so after 1.4 seconds the looping source stands at 0.4.
  world->AdvanceSeconds(1.4);
  EXPECT_TRUE(bgm().isPlaying()) << "the music source loops as authored";
  EXPECT_NEAR(bgm().time(), 0.4f, kTolerance);

  manager->PlayBGM(theme);
  EXPECT_NEAR(bgm().time(), 0.0f, kTolerance);
  const auto calls = MusicCalls();
  // Two Play calls and nothing else: neither the loop's wrap nor the restart of the same clip
  // produces a Stop. Replacing the clip does, as the next test shows.
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) {
    EXPECT_EQ(c.kind, Kind::Play);
    EXPECT_EQ(c.clip, "Audio/theme.wav");
    EXPECT_EQ(c.fromSeconds, 0.0);
    EXPECT_TRUE(c.loop);
    EXPECT_FLOAT_EQ(c.volume, 0.6f);
  }
}

TEST_F(AudioManagerTest, PlayBGMWithAnotherClipReplacesTheMusic) {
  manager->PlayBGM(theme);
  world->AdvanceSeconds(0.3);
  manager->PlayBGM(boss);
  EXPECT_EQ(bgm().clip(), boss);
  EXPECT_TRUE(bgm().isPlaying());
  EXPECT_NEAR(bgm().time(), 0.0f, kTolerance);
  const auto calls = MusicCalls();
  // The old clip is stopped before the new one starts, and the Stop still carries the old clip's
  // path.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_EQ(calls[1].kind, Kind::Stop);
  EXPECT_EQ(calls[1].clip, "Audio/theme.wav");
  EXPECT_EQ(calls[2].kind, Kind::Play);
  EXPECT_EQ(calls[2].clip, "Audio/boss.wav");

  manager->StopBGM();
  EXPECT_FALSE(bgm().isPlaying());
}

TEST_F(AudioManagerTest, MutedMusicStaysMutedWhenANewClipStarts) {
  manager->PlayBGM(theme);
  manager->MusicMute(true);
  manager->PlayBGM(boss);
  EXPECT_TRUE(bgm().mute());
  EXPECT_TRUE(bgm().isPlaying());
  const auto calls = MusicCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, Kind::Play);
  // The recorded call carries the mute flag from the moment the clip started, so this proves that
  // the new music was never audible, not merely muted a little later.
  EXPECT_TRUE(calls.back().mute);
  manager->MusicMute(false);
  EXPECT_FALSE(bgm().mute());
}

TEST_F(AudioManagerTest, TheStoredMusicSettingMutesOnlyWhenItsChannelIsRaised) {
  auto& setting = *manager->_musicOnSave;
  auto& channel = *manager->_onMusicChangedEvent;
  setting.Save(0);
  // A whole frame passes after the save, which rules out that the manager polls the value.
  world->Step();
  EXPECT_FALSE(bgm().mute()) << "a stored value alone changes nothing";

  struct Case {
    int stored;
    bool muted;
  };
  // Any value but 1 mutes. Each 1 in the list sets the source back, so the next muted result has
  // to come from its own raise.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{1, false}, Case{-1, true}}) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored);
    setting.Save(c.stored);
    channel.Raise();
    EXPECT_EQ(bgm().mute(), c.muted);
  }
  // The last case's value is stored as it is: neither Save nor the raise turns -1 into 0 or 1.
  EXPECT_EQ(world->Get<engine::SettingsStore>().GetInt("music_on"), -1);
}

TEST_F(AudioManagerTest, ADestroyedManagerIsDroppedFromTheChannelAtItsNextRaise) {
  // Held separately, because the channel is needed after the manager that refers to it is gone.
  engine::Ref<ZK_GameEvent::GameEventSO> channel = manager->_onMusicChangedEvent;
  // The single record is the manager's own. It shows that the empty list at the end is a real
  // removal.
  ASSERT_EQ(channel->listGameEvent().size(), 1u);
  world->Destroy(manager->gameObject());
  world->Step();
  EXPECT_EQ(AudioManager::InstanceOrNull(), nullptr);
  channel->Raise();  // the record is dropped unread: the manager it points at is gone
  EXPECT_TRUE(channel->listGameEvent().empty());
}

TEST(AudioManagerWithoutMusicTest, AManagerWithoutAMusicSourceReportsIt) {
  app::RegisterAllTypes();
  HeadlessWorld world;
  engine::InstallAudio(world);
  // Added directly and not through the prefab, so bgm is left empty.
  auto* m = world.CreateGameObject("AudioManager")->AddComponent<AudioManager>();
  world.Step();
  auto clip = engine::AudioClip::Make("theme", 8000, 1, 8000);
  // Both calls must return after logging. The message names the method, and for PlayBGM also the
  // object, so that a badly wired manager can be found.
  m->PlayBGM(clip.get());
  m->MusicMute(true);
  EXPECT_TRUE(world.log().Contains("ZK_Audio::AudioManager.PlayBGM: no music source (bgm) on \"AudioManager\""));
  EXPECT_TRUE(world.log().Contains("ZK_Audio::AudioManager.MusicMute: no music source"));
}

}  // namespace
