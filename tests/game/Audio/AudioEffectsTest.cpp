/*
 * Runs the audio manager against a headless backend that records calls, and checks its effect
 * pool, clip table, mute switches and the components that play through it. The fixture writes a
 * scratch project with short sound files, setting and channel assets and a manager prefab, then
 * loads a scene and lets the startup hooks bring the manager up. One world step follows so that
 * its pool and subscriptions exist, and the backend's record is cleared before the test body
 * starts. PlayArrayClipsTest adds helpers that build a clip sequence and list what was heard. Time
 * moves only when a test advances the world.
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
#include "game/Audio/AudioManager.h"
#include "game/Audio/PlayArrayClips.h"
#include "game/Audio/PlayAudio.h"
#include "game/Audio/SoundButton.h"
#include "game/GameTypes.h"
#include "game/Startup.h"
#include "game/Utility/Logger/GameLogger.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

using engine::AudioSource;
using engine::HeadlessAudioBackend;
using Kind = HeadlessAudioBackend::Call::Kind;
using ZK_Audio::AudioManager;

// 8 kHz mono 16-bit: 16000 bytes a second.
std::string WavSeconds(double seconds) {
  audio_test::Wav w;
  w.rate = 8000;
  // Half a second gives 8000 data bytes. The cast drops any fraction of a byte.
  w.dataBytes = static_cast<std::uint32_t>(seconds * 16000);
  return w.Bytes();
}

// The manager of the shipped shape: music, a pool of effects, a clip table with a
// duplicate id, and both settings switches with their channels.
class AudioEffectsTest : public ::testing::Test {
 protected:
  // The order matters: the content has to be on disk before the world loads it, and the manager
  // needs a frame of its own before a test can use its pool.
  void SetUp() override {
    app::RegisterAllTypes();
    for (const char* name : {"click", "click_other", "a", "b", "c"})
      content.Write(std::string("Audio/") + name + ".wav", WavSeconds(0.5));
    content.Write("Audio/theme.wav", WavSeconds(2.0));
    content.Write("Values/SoundOn.json",
                  R"({"type": "IntSaveAndLoadSO", "fields": {"keyPrefab": "sound_on", "valueDefault": 1}})");
    content.Write("Values/MusicOn.json",
                  R"({"type": "IntSaveAndLoadSO", "fields": {"keyPrefab": "music_on", "valueDefault": 1}})");
    for (const char* name : {"SoundChanged", "MusicChanged", "SecondChance"})
      content.Write(std::string("Events/") + name + ".json", R"({"type": "ZK_GameEvent::GameEventSO"})");
    // The table has five entries but four different ids, since btn_click appears twice with
    // different files. The music source does not play on awake, so it is silent until a test
    // starts it.
    content.Write("Resources/Prefab/AudioManager.json", R"({"objects": [
      {"id": "manager", "name": "AudioManager", "components": [{"type": "ZK_Audio::AudioManager", "fields": {
        "bgm": {"component": ["bgm", "AudioSource"]},
        "_soundOnSave": {"asset": "Values/SoundOn.json"},
        "_onSoundChangedEvent": {"asset": "Events/SoundChanged.json"},
        "_musicOnSave": {"asset": "Values/MusicOn.json"},
        "_onMusicChangedEvent": {"asset": "Events/MusicChanged.json"},
        "arrAudioClipData": [
          {"clipId": "btn_click", "audioClip": {"clip": "Audio/click.wav"}},
          {"clipId": "btn_click", "audioClip": {"clip": "Audio/click_other.wav"}},
          {"clipId": "a", "audioClip": {"clip": "Audio/a.wav"}},
          {"clipId": "b", "audioClip": {"clip": "Audio/b.wav"}},
          {"clipId": "c", "audioClip": {"clip": "Audio/c.wav"}}]}}]},
      {"id": "bgm", "name": "BGM", "parent": "manager", "components": [{"type": "AudioSource", "fields": {
        "loop": true, "playOnAwake": false}}]}
    ]})");
    content.Write("Scenes/Main.json", R"({"objects": [{"id": "camera"}]})");

    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(content.root()));
    // Switched on before the manager comes up, because one test counts a line that is logged while
    // the clip table is built.
    GameLogger::SetEnabled(true);
    ASSERT_TRUE(world->LoadSceneNow("Scenes/Main.json"));
    // The scene holds just a camera; the manager appears through these hooks, which is why it is
    // fetched afterwards.
    game::RunStartupHooks(*world);
    manager = AudioManager::InstanceOrNull();
    ASSERT_NE(manager, nullptr);
    world->Step();  // first frame: pool, table, subscriptions
    // Cleared last, so that calls made during setup do not count in a test.
    backend().Clear();
  }
  // The cast is to a reference, so it throws if another kind of backend is installed.
  HeadlessAudioBackend& backend() { return dynamic_cast<HeadlessAudioBackend&>(engine::AudioBackend::Of(*world)); }
  // Clip paths of the effects started since the last Clear, in order.
  std::vector<std::string> Played() {
    // Leaves out the music by comparing source ids, and reads the manager to do so. It must not be
    // called once the manager has been destroyed.
    std::vector<std::string> out;
    for (const auto& c : backend().calls())
      if (c.kind == Kind::Play && c.source != manager->bgm->GetInstanceID()) out.push_back(c.clip);
    return out;
  }
  // Gives an empty Ref when the resource is not an audio clip. The collected errors are dropped,
  // so the caller sees just the empty result.
  engine::Ref<engine::AudioClip> Clip(const std::string& path) {
    engine::ContentErrors errors;
    return engine::Ref<engine::AudioClip>(
        dynamic_cast<engine::AudioClip*>(world->Get<engine::ContentLoader>().LoadResource("clip", path, errors)));
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int LogCount(const std::string& needle) {
    int n = 0;
    for (const auto& l : world->log().lines())
      if (l.text.find(needle) != std::string::npos) ++n;
    return n;
  }

  // Declared before the world and so destroyed after it, which keeps the files in place for as
  // long as the world may read them.
  audio_test::ScratchContent content;
  std::unique_ptr<engine::World> world;
  // Owned by the world; the pointer dangles after the manager's object is destroyed.
  AudioManager* manager = nullptr;
};

TEST_F(AudioEffectsTest, FivePooledSourcesThenOverflowOutsideThePoolThenReuse) {
  ASSERT_EQ(manager->listAudioSourcePool.size(), 5u);
  for (const auto& s : manager->listAudioSourcePool) {
    EXPECT_EQ(s->gameObject()->name(), "audio_source");
    EXPECT_EQ(s->transform()->parent(), manager->transform());
  }
  std::vector<AudioSource*> used;
  // No time passes between these calls, so each 0.5 second clip is still sounding when the next is
  // asked for. That forces a new pooled source each time, taken in pool order.
  for (int i = 0; i < 5; ++i) used.push_back(manager->Play("a"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(used[static_cast<size_t>(i)], manager->listAudioSourcePool[static_cast<size_t>(i)].Get());

  // Muting does not free a source: the five are still playing, so the next Play has to make a
  // sixth one outside the pool.
  manager->SoundMute(true);
  AudioSource* overflow = manager->Play("a");
  ASSERT_NE(overflow, nullptr);
  EXPECT_EQ(overflow->gameObject()->name(), "audio_source");
  EXPECT_EQ(overflow->transform()->parent(), manager->transform());
  EXPECT_EQ(manager->listAudioSourcePool.size(), 5u) << "an overflow source stays out of the pool";
  EXPECT_FALSE(overflow->mute()) << "made after the mute, it plays unmuted";
  manager->Stop();
  EXPECT_TRUE(overflow->isPlaying()) << "Stop reaches only the pool";

  manager->SoundMute(false);
  world->AdvanceSeconds(0.6);  // every pooled clip has run out
  // The search starts at the front of the pool again, so the first free source is reused and no
  // further one is made.
  EXPECT_EQ(manager->Play("b"), manager->listAudioSourcePool[0].Get());
}

TEST_F(AudioEffectsTest, TheFirstEntryOfAnIdWinsAndUnknownIdsPlayNothing) {
  // Two entries share the id, and just the second one is reported, hence one line.
  EXPECT_EQ(LogCount("Dupplicate Clip </color>btn_click"), 1);
  // Five entries less the duplicate.
  EXPECT_EQ(manager->dicAudioClipData.size(), 4u);
  AudioSource* s = manager->Play("btn_click");
  ASSERT_NE(s, nullptr);
  // The second btn_click entry names click_other.wav, so this path shows that the later entry did
  // not overwrite the earlier one.
  EXPECT_EQ(s->clip()->path(), "Audio/click.wav");

  backend().Clear();
  EXPECT_EQ(manager->Play("no_such_clip"), nullptr);
  EXPECT_EQ(manager->Play(""), nullptr);
  EXPECT_EQ(LogCount("no_such_clip</color>Not Found"), 1);
  EXPECT_TRUE(backend().calls().empty()) << "no source was touched";
}

TEST_F(AudioEffectsTest, TheSoundSwitchMutesThePoolWhenItsChannelIsRaised) {
  auto& setting = *manager->_soundOnSave;
  auto& channel = *manager->_onSoundChangedEvent;
  // Saved without raising the channel, to show that the manager does not watch the value itself.
  setting.Save(0);
  EXPECT_FALSE(manager->listAudioSourcePool[0]->mute()) << "a stored value alone changes nothing";
  struct Case {
    int stored;
    bool muted;
  };
  // Exactly 1 means on; 0, 2 and -1 all mute. The 1 between the other values unmutes the pool, so
  // each muted result is a fresh change and not left over from the case before.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{1, false}, Case{-1, true}}) {
    SCOPED_TRACE(testing::Message() << "stored " << c.stored);
    setting.Save(c.stored);
    channel.Raise();
    for (const auto& s : manager->listAudioSourcePool) EXPECT_EQ(s->mute(), c.muted);
    EXPECT_FALSE(manager->bgm->mute()) << "the music has its own switch";
  }
  // The same rule for the music: its own value and channel mute the source that the sound channel
  // left alone.
  manager->_musicOnSave->Save(0);
  manager->_onMusicChangedEvent->Raise();
  EXPECT_TRUE(manager->bgm->mute());
}

TEST_F(AudioEffectsTest, StopAndStopBGMEachLeaveTheOtherPlaying) {
  manager->PlayBGM(Clip("Audio/theme.wav"));
  AudioSource* fx = manager->Play("a");
  manager->Stop();
  EXPECT_FALSE(fx->isPlaying());
  EXPECT_TRUE(manager->bgm->isPlaying());
  // Started anew because Stop ended the first effect; the second half needs one that is sounding
  // while the music stops.
  fx = manager->Play("a");
  manager->StopBGM();
  EXPECT_TRUE(fx->isPlaying());
  EXPECT_FALSE(manager->bgm->isPlaying());
}

TEST_F(AudioEffectsTest, ADestroyedManagerLeavesBothSettingsChannels) {
  // The Refs are copied out first, since the manager's fields cannot be read after it is
  // destroyed.
  engine::Ref<ZK_GameEvent::GameEventSO> sound = manager->_onSoundChangedEvent;
  engine::Ref<ZK_GameEvent::GameEventSO> music = manager->_onMusicChangedEvent;
  world->Destroy(manager->gameObject());
  world->Step();
  // The lists are checked after a raise, because a dead subscriber's record may stay listed until
  // the channel next runs through it.
  sound->Raise();
  music->Raise();
  EXPECT_TRUE(sound->listGameEvent().empty());
  EXPECT_TRUE(music->listGameEvent().empty());
}

TEST_F(AudioEffectsTest, SoundButtonAndPlayAudioPlayTheirNames) {
  auto* go = world->CreateGameObject("Button");
  auto* button = go->AddComponent<ZK_Audio::SoundButton>();
  auto* play = go->AddComponent<ZK_Audio::PlayAudio>();
  play->_nameAudio = "c";
  // No name is set on the button, so it falls back on its own default id, which resolves to
  // click.wav here.
  button->OnPointerClick({});
  button->OnPointerClick({});
  // Goes last so that the expected list also proves the order: two clicks, then the clip named by
  // _nameAudio.
  play->OnPlaySound();
  EXPECT_EQ(Played(), (std::vector<std::string>{"Audio/click.wav", "Audio/click.wav", "Audio/c.wav"}));
}

class PlayArrayClipsTest : public AudioEffectsTest {
 protected:
  // Builds a sequence on an inactive object and switches it on when all fields are set, so that
  // enabling already finds the channel to subscribe to. The names must be files in the scratch
  // Audio folder.
  ZK_Audio::PlayArrayClips* Sequence(std::vector<std::string> names, int start, int loops) {
    auto* go = world->CreateGameObject("Sequence");
    go->SetActive(false);
    auto* seq = go->AddComponent<ZK_Audio::PlayArrayClips>();
    for (const auto& n : names) seq->_arrAudioClips.push_back(Clip("Audio/" + n + ".wav"));
    seq->_startIndex = start;
    seq->_amountLoop = loops;
    seq->onSecondChanceEvent = world->LoadAsset<ZK_GameEvent::GameEventSO>("Events/SecondChance.json");
    go->SetActive(true);
    return seq;
  }
  // Plays the sequence to its end and names what sounded.
  std::vector<std::string> Run(ZK_Audio::PlayArrayClips* seq) {
    backend().Clear();
    seq->OnPlaySound();
    // Six seconds is ample: the longest list used with this helper is five clips of 0.5 seconds,
    // or 2.5 seconds.
    world->AdvanceSeconds(6);
    std::vector<std::string> names;
    // Skips the 6 characters of the folder and drops 4 more for the extension, 10 in total.
    for (const auto& p : Played()) names.push_back(p.substr(6, p.size() - 10));  // "Audio/x.wav" -> "x"
    return names;
  }
};

TEST_F(PlayArrayClipsTest, PlaysFromTheStartIndexForItsPasses) {
  using V = std::vector<std::string>;
  // The start index applies to the first pass alone. With start 1 and two passes, the first gives
  // b, c and the second runs from index 0 and gives a, b, c.
  struct Case {
    int start, loops;
    V heard;
  } cases[] = {
      {1, 2, {"b", "c", "a", "b", "c"}},
      {0, 1, {"a", "b", "c"}},
      {1, 0, {"b", "c"}},  // 0 passes plays one, like 1
      {2, 1, {"c"}},
  };
  for (const auto& c : cases) {
    auto* seq = Sequence({"a", "b", "c"}, c.start, c.loops);
    EXPECT_EQ(Run(seq), c.heard) << "start " << c.start << ", loops " << c.loops;
    // At its end the sequence lets go of its source and returns its index to 0, ready for another
    // start.
    EXPECT_FALSE(seq->_audioSource);
    EXPECT_EQ(seq->_currentIndex, 0);
    // Removed so that sequences from earlier cases do not pile up in the world.
    world->Destroy(seq->gameObject());
  }
}

TEST_F(PlayArrayClipsTest, AClipMissingFromTheTableEndsTheSequenceThere) {
  // The file exists and loads as a clip, but the manager's table has no entry for it. It has to be
  // written before Sequence loads it.
  content.Write("Audio/nameless.wav", WavSeconds(0.5));
  auto* seq = Sequence({"a", "nameless", "c"}, 0, 1);
  // The clip c is in the table, yet it is not reached: the sequence ends at the gap and does not
  // skip over it.
  EXPECT_EQ(Run(seq), (std::vector<std::string>{"a"}));
  EXPECT_FALSE(seq->_audioSource);
}

TEST_F(PlayArrayClipsTest, ASecondChanceLetsTheClipFinishAndStopsTheSequence) {
  auto* seq = Sequence({"a", "b", "c"}, 1, 2);
  backend().Clear();
  seq->OnPlaySound();
  // Taken before the raise, so that the source can still be checked even if the sequence lets go
  // of it.
  AudioSource* sounding = seq->_audioSource.Get();
  // 0.2 seconds into a 0.5 second clip, so the raise arrives while b is sounding.
  world->AdvanceSeconds(0.2);
  seq->onSecondChanceEvent->Raise();
  EXPECT_TRUE(sounding->isPlaying()) << "the sounding clip plays out";
  // Long enough for the four remaining clips, had the sequence gone on.
  world->AdvanceSeconds(3);
  EXPECT_EQ(Played().size(), 1u) << "nothing follows it";

  // The next start begins again at the start index with all its passes.
  EXPECT_EQ(Run(seq), (std::vector<std::string>{"b", "c", "a", "b", "c"}));
}

TEST_F(PlayArrayClipsTest, DisablingEndsTheSequenceAndLeavesTheChannel) {
  auto* seq = Sequence({"a", "b"}, 0, 3);
  seq->OnPlaySound();
  seq->SetEnabled(false);
  EXPECT_FALSE(seq->_audioSource);
  // The pass counter is back at the full amount, so a later start would not resume a half-used
  // count.
  EXPECT_EQ(seq->_currentLoop, 3);
  // Raised before the check for the same reason as with the manager: a record that has been given
  // up may be dropped only as the channel runs.
  seq->onSecondChanceEvent->Raise();
  EXPECT_TRUE(seq->onSecondChanceEvent->listGameEvent().empty());
}

}  // namespace
