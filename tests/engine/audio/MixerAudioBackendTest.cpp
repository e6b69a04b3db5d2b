#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "engine/EngineModules.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestFiles.h"

namespace {

using engine::AudioSource;
using engine::MixerAudioBackend;

// Sets an environment variable for the length of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_.empty())
      unsetenv(name_);
    else
      setenv(name_, old_.c_str(), 1);
  }

 private:
  const char* name_;
  std::string old_;
};

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    audio_test::Wav wav;
    wav.channels = 1;
    wav.rate = 22050;
    wav.bits = 16;
    wav.dataBytes = 22050;  // half a second
    content.Write("Audio/beep.wav", wav.Bytes());
    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(content.root()));
    engine::ContentErrors errors;
    clip = dynamic_cast<engine::AudioClip*>(
        world->Get<engine::ContentLoader>().LoadResource("clip", "Audio/beep.wav", errors));
    ASSERT_NE(clip, nullptr);
  }
  AudioSource* Source(const char* name, bool loop = false) {
    auto* s = world->CreateGameObject(name)->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    s->SetLoop(loop);
    return s;
  }

  audio_test::ScratchContent content;
  std::unique_ptr<engine::World> world;
  engine::AudioClip* clip = nullptr;
};

TEST_F(MixerAudioBackendTest, EachSourceHasAChannelAndTheLoopingOneTheMusicStream) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");  // a device that makes no noise
  ASSERT_TRUE(MixerAudioBackend::InstallOrStaySilent(*world));
  auto& mixer = dynamic_cast<MixerAudioBackend&>(engine::AudioBackend::Of(*world));

  AudioSource* music = Source("Music", /*loop*/ true);
  AudioSource* secondLoop = Source("Wind", /*loop*/ true);
  music->Play();
  secondLoop->Play();
  EXPECT_TRUE(mixer.OnMusicStream(*music));
  EXPECT_EQ(mixer.ChannelOf(*music), -1);
  EXPECT_FALSE(mixer.OnMusicStream(*secondLoop));  // the stream is taken: a channel it is
  EXPECT_GE(mixer.ChannelOf(*secondLoop), 0);

  // More effects at once than the mixer first has channels: each still gets its own.
  std::set<int> channels{mixer.ChannelOf(*secondLoop)};
  for (int i = 0; i < 20; ++i) {
    AudioSource* fx = Source("Fx");
    fx->Play();
    const int ch = mixer.ChannelOf(*fx);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(MixerAudioBackend::ChannelBusy(ch));
    EXPECT_TRUE(channels.insert(ch).second) << "channel " << ch << " given twice";
  }

  // Mute and volume reach the channel and the stream; stop frees the channel.
  secondLoop->SetVolume(0.5f);
  EXPECT_EQ(MixerAudioBackend::ChannelVolume(mixer.ChannelOf(*secondLoop)), 64);
  secondLoop->SetMute(true);
  EXPECT_EQ(MixerAudioBackend::ChannelVolume(mixer.ChannelOf(*secondLoop)), 0);
  music->SetMute(true);
  EXPECT_EQ(MixerAudioBackend::MusicVolume(), 0);
  music->SetMute(false);
  EXPECT_EQ(MixerAudioBackend::MusicVolume(), 128);

  const int freed = mixer.ChannelOf(*secondLoop);
  secondLoop->Stop();
  EXPECT_FALSE(MixerAudioBackend::ChannelBusy(freed));
  AudioSource* late = Source("Late");
  late->Play();
  EXPECT_EQ(mixer.ChannelOf(*late), freed);  // a free channel is used again
  EXPECT_EQ(mixer.ChannelOf(*secondLoop), -1);

  music->Stop();
  AudioSource* nextMusic = Source("NextMusic", true);
  nextMusic->Play();
  EXPECT_TRUE(mixer.OnMusicStream(*nextMusic));  // the stream was handed back on stop
}

// A file the mixer cannot use stays silent and is reported once, whichever way it was
// first asked for (an effect is decoded whole, a looping source streamed).
TEST_F(MixerAudioBackendTest, AFileTheMixerRefusesIsReportedOnceAndStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  // The clip was read from a good header; the bytes behind it went bad since.
  content.Write("Audio/beep.wav", "RIFF-not-really");
  const std::string file = clip->file().string();
  struct Case {
    bool firstLoops;
    const char* report;
  };
  for (const Case& c : {Case{false, "cannot decode the sound"}, Case{true, "cannot stream the music"}}) {
    SCOPED_TRACE(c.report);
    // Each case starts from a backend that has not met the file yet.
    ASSERT_TRUE(MixerAudioBackend::InstallOrStaySilent(*world));
    auto& mixer = dynamic_cast<MixerAudioBackend&>(engine::AudioBackend::Of(*world));
    world->log().Clear();
    AudioSource* first = Source("First", c.firstLoops);
    AudioSource* second = Source("Second", !c.firstLoops);
    for (AudioSource* s : {first, second, first}) {
      s->Play();
      EXPECT_EQ(mixer.ChannelOf(*s), -1);
      EXPECT_FALSE(mixer.OnMusicStream(*s));
    }
    int reports = 0;
    for (const auto& l : world->log().lines())
      if (l.text.find("audio: " + file + ": ") == 0) {
        ++reports;
        EXPECT_NE(l.text.find(c.report), std::string::npos) << l.text;
        EXPECT_NE(l.text.find("it stays silent"), std::string::npos) << l.text;
      }
    EXPECT_EQ(reports, 1);
  }
}

// The window's sound starts after its first frame, when the first scene's music already
// plays: what plays then goes on in the mixer, and what was paused stays paused there.
TEST_F(MixerAudioBackendTest, SourcesPlayingBeforeTheSoundStartsGoOnInTheMixer) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  AudioSource* music = Source("Music", /*loop*/ true);
  AudioSource* fx = Source("Fx");
  AudioSource* paused = Source("Paused", /*loop*/ true);
  AudioSource* stopped = Source("Stopped");
  AudioSource* ended = Source("Ended");
  ended->Play();
  world->AdvanceSeconds(0.6);  // past the half-second clip
  for (AudioSource* s : {music, fx, paused}) s->Play();
  paused->Pause();
  world->AdvanceSeconds(0.1);

  ASSERT_TRUE(MixerAudioBackend::InstallTakingOver(*world));
  auto& mixer = dynamic_cast<MixerAudioBackend&>(engine::AudioBackend::Of(*world));
  EXPECT_TRUE(mixer.OnMusicStream(*music));
  ASSERT_GE(mixer.ChannelOf(*fx), 0);
  EXPECT_TRUE(MixerAudioBackend::ChannelBusy(mixer.ChannelOf(*fx)));
  ASSERT_GE(mixer.ChannelOf(*paused), 0);  // the stream is the first loop's
  EXPECT_TRUE(MixerAudioBackend::ChannelPaused(mixer.ChannelOf(*paused)));
  EXPECT_FALSE(MixerAudioBackend::ChannelPaused(mixer.ChannelOf(*fx)));
  for (AudioSource* s : {stopped, ended}) {
    EXPECT_EQ(mixer.ChannelOf(*s), -1);
    EXPECT_FALSE(mixer.OnMusicStream(*s));
  }
}

TEST_F(MixerAudioBackendTest, NoAudioDeviceIsOneLogLineAndTheSilentBackend) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-audio-driver");
  EXPECT_FALSE(MixerAudioBackend::InstallOrStaySilent(*world));
  int lines = 0;
  for (const auto& l : world->log().lines())
    if (l.text.rfind("audio: ", 0) == 0) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_NE(dynamic_cast<engine::HeadlessAudioBackend*>(&engine::AudioBackend::Of(*world)), nullptr);

  // Sources behave as they do in every headless run: a clip "plays" for its length.
  AudioSource* fx = Source("Fx");
  fx->Play();
  EXPECT_TRUE(fx->isPlaying());
  world->AdvanceSeconds(0.6);
  EXPECT_FALSE(fx->isPlaying());
}

}  // namespace
