/*
 * Checks when an AudioSource plays, pauses and ends as the world's clock is moved by hand, and
 * which calls it passes on to its audio backend. The fixture puts one source with a half-second
 * clip into a headless world whose backend records calls. Tests read the state from the source
 * itself and compare the recorded calls with what should have been passed on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

namespace {

using engine::AudioSource;
using engine::HeadlessAudioBackend;
using Kind = HeadlessAudioBackend::Call::Kind;

// In seconds, so positions may be off by up to a millisecond.
constexpr float kTolerance = 1e-3f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::InstallAudio(world);
    source = world.CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->SetClip(halfSecond.get());
  }
  // The cast is to a reference, so a backend of another type throws std::bad_cast here and does
  // not yield null.
  HeadlessAudioBackend& backend() { return dynamic_cast<HeadlessAudioBackend&>(engine::AudioBackend::Of(world)); }
  std::vector<Kind> Kinds() {
    std::vector<Kind> k;
    for (const auto& c : backend().calls()) k.push_back(c.kind);
    return k;
  }
  // Goes through the registry by method name, so these tests also cover the registration and not
  // just the C++ methods.
  void Call(const char* method, const engine::Value& arg = {}) {
    const engine::MethodInfo* m = engine::Registry::Get().Find<AudioSource>()->FindMethod(method);
    ASSERT_NE(m, nullptr) << method;
    m->call(*source, arg);
  }

  // 30000 samples at 60000 Hz last 0.5 s; `other` lasts 1 s. Both are declared before the world,
  // so they are still there while the world and its source are destroyed.
  std::unique_ptr<engine::AudioClip> halfSecond = engine::AudioClip::Make("beep", 30000, 1, 60000);
  std::unique_ptr<engine::AudioClip> other = engine::AudioClip::Make("boop", 60000, 1, 60000);
  HeadlessWorld world;
  // Belongs to its game object and not to the fixture, so it must not be used once that object is
  // destroyed.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsAfterItsLengthALoopingOneGoesOn) {
  struct Case {
    bool loop;
    double after;
    bool playing;
    float position;
  };
  // A looping position is the time less the finished passes: 0.6 - 0.5 = 0.1 and 1.3 - 2 x 0.5 =
  // 0.3. A clip that has ended reports position 0.
  const std::vector<Case> cases = {
      {false, 0.4, true, 0.4f}, {false, 0.6, false, 0.0f}, {false, 3.0, false, 0.0f},
      {true, 0.4, true, 0.4f},  {true, 0.6, true, 0.1f},   {true, 1.3, true, 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " after " << c.after << " s");
    // The cases share one source, so what the previous one left playing is stopped first.
    source->Stop();
    source->SetLoop(c.loop);
    source->Play();
    world.AdvanceSeconds(c.after);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_NEAR(source->time(), c.position, kTolerance);
  }
}

TEST_F(AudioSourceTest, SoundsRunOnTheUnscaledClock) {
  world.SetTimeScale(0);  // the game is paused; a click still ends
  source->Play();
  world.AdvanceSeconds(0.3);
  EXPECT_TRUE(source->isPlaying());
  world.AdvanceSeconds(0.3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayStartsOverPauseKeepsThePosition) {
  source->Play();
  world.AdvanceSeconds(0.3);
  // Without a fresh start the clip would end at 0.5 s and be silent after the second 0.3 s.
  source->Play();
  world.AdvanceSeconds(0.3);
  EXPECT_TRUE(source->isPlaying()) << "started over at 0.3 s, so 0.2 s are left";
  EXPECT_NEAR(source->time(), 0.3f, kTolerance);

  source->Pause();
  // Longer than the whole clip, which shows that paused time does not count. After UnPause the
  // position goes from 0.3 to 0.4, and 0.15 s more pass the end at 0.5.
  world.AdvanceSeconds(2.0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_NEAR(source->time(), 0.3f, kTolerance);
  source->UnPause();
  world.AdvanceSeconds(0.1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.4f, kTolerance);
  world.AdvanceSeconds(0.15);
  EXPECT_FALSE(source->isPlaying());

  source->Pause();  // nothing playing: nothing to pause
  EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, SwitchingLoopOffPlaysThePassToItsEndAndAFinishedClipStaysFinished) {
  source->SetLoop(true);
  source->Play();
  world.AdvanceSeconds(1.2);  // 0.2 s into the third pass
  // The end is that of the current pass. Measured from Play, 1.2 s would already lie past the
  // clip's 0.5 s and the sound would stop at once.
  source->SetLoop(false);
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.4f, kTolerance);
  world.AdvanceSeconds(0.2);
  EXPECT_FALSE(source->isPlaying());

  source->SetLoop(true);
  EXPECT_FALSE(source->isPlaying()) << "looping again does not bring back a clip that ended";
  // Runs one more step, to show that the update does not restart the clip either.
  world.Step();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, EnableDisableAndClipChangesStartAndStopTheSound) {
  source->SetLoop(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying()) << "disabling stops";

  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(world.log().Contains("AudioSource on \"Speaker\": cannot play while disabled"));

  source->SetEnabled(true);  // play-on-awake is on by default
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Switched off before the object is activated again, since activation would otherwise start the
  // sound as enabling did above.
  source->SetPlayOnAwake(false);
  source->gameObject()->SetActive(true);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->SetClip(halfSecond.get());
  EXPECT_TRUE(source->isPlaying()) << "the same clip again changes nothing";
  source->SetClip(other.get());
  EXPECT_FALSE(source->isPlaying()) << "another clip stops the one playing";
  source->SetClip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "no clip, no sound";
}

TEST_F(AudioSourceTest, TheBackendHearsEveryChangeThroughTheRegisteredMethods) {
  backend().Clear();
  Call("set_volume", 0.25f);
  Call("set_volume", 0.25f);  // unchanged: not passed on
  Call("set_mute", true);
  Call("Play");
  Call("Stop");
  Call("Stop");  // already stopped
  Call("set_volume", 7.0f);
  EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "clamped to 0..1";
  Call("set_volume", -1.0f);
  EXPECT_FLOAT_EQ(source->volume(), 0.0f);
  // Eight calls leave six records: the repeated volume and the second Stop change nothing and are
  // not passed on.
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Volume, Kind::Mute, Kind::Play, Kind::Stop, Kind::Volume, Kind::Volume}));
  // The Play record carries the volume and mute set before it, so the backend gets the full state
  // with the start.
  const auto& play = backend().calls()[2];
  EXPECT_EQ(play.source, source->GetInstanceID());
  EXPECT_EQ(play.clip, "beep");
  EXPECT_EQ(play.fromSeconds, 0.0);
  EXPECT_FLOAT_EQ(play.volume, 0.25f);
  EXPECT_TRUE(play.mute);

  backend().Clear();
  source->Play();
  world.AdvanceSeconds(0.6);
  // Leaves no record, which is why two Play entries stand next to each other in the list below.
  // The final Stop comes from destroying the object while its sound is playing.
  source->Stop();  // it ended by itself; the backend knows the length too
  source->Play();
  source->Pause();
  source->UnPause();
  world.DestroyImmediate(source->gameObject());
  EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play, Kind::Pause, Kind::UnPause, Kind::Stop}));
}

TEST_F(AudioSourceTest, AnInstalledBackendTakesOverAndTheRecorderStaysBounded) {
  auto replacement = std::make_unique<HeadlessAudioBackend>();
  // Taken before the move, because the world owns the backend afterwards.
  HeadlessAudioBackend* fresh = replacement.get();
  engine::AudioBackend::Install(world, std::move(replacement));
  EXPECT_EQ(&engine::AudioBackend::Of(world), fresh);

  // The values alternate because an unchanged volume would not be passed on. The last index, 4999,
  // is odd, so the newest record must show 0.5.
  for (int i = 0; i < 5000; ++i) source->SetVolume(i % 2 ? 0.5f : 0.75f);
  EXPECT_LE(fresh->calls().size(), HeadlessAudioBackend::kMaxCalls);
  // The lower bound leaves room for dropping old calls in bulk, but not more than half of the
  // limit.
  EXPECT_GE(fresh->calls().size(), HeadlessAudioBackend::kMaxCalls / 2);
  EXPECT_FLOAT_EQ(fresh->calls().back().volume, 0.5f) << "the newest calls are kept";
}

}  // namespace
