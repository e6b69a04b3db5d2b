/*
 * Keeps the play state of one source as a start time on the world's unscaled clock and derives
 * everything else from it. No update runs when a clip ends: RanOut notices it whenever somebody
 * asks, and Settle turns that into the Stopped state before a change that depends on it. Setters
 * store the new value first and then tell the backend, which reads it back from the source.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
// NaN needs its own case: std::clamp would pass it through, and it would never compare equal to
// the stored volume.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void AudioSource::Register(Registry& r) {
  r.Add<AudioSource, Component>("AudioSource")
      .Field("clip", &AudioSource::clip_)
      .Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_)
      .Field("mute", &AudioSource::mute_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("set_mute", &AudioSource::SetMute)
      .Method("set_volume", &AudioSource::SetVolume)
      .Method("set_loop", &AudioSource::SetLoop);
}

double AudioSource::Now() const { return world().time().unscaledTimeD; }

double AudioSource::ClipLength() const {
  const AudioClip* c = clip_.Get();
  return c ? c->lengthSeconds() : 0.0;
}

// A clip of zero length, or none at all, has run out at once even when looping. That also keeps
// Position from taking fmod by zero.
bool AudioSource::RanOut() const {
  return state_ == State::Playing && (!loop_ || ClipLength() <= 0) && Now() - startedAt_ >= ClipLength();
}

double AudioSource::Position() const {
  switch (state_) {
    case State::Stopped:
      return 0;
    case State::Paused:
      return pausedPosition_;
    case State::Playing:
      break;
  }
  if (RanOut()) return 0;
  const double elapsed = std::max(0.0, Now() - startedAt_);
  return loop_ ? std::fmod(elapsed, ClipLength()) : elapsed;
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && !RanOut(); }

void AudioSource::Settle() {
  if (RanOut()) state_ = State::Stopped;
}

// A refused call leaves the state as it was; otherwise even a paused source starts over from 0.
void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    world().log().LogWarning("AudioSource on \"" + (gameObject() ? gameObject()->name() : name()) +
                             "\": cannot play while disabled");
    return;
  }
  if (!clip_) return;
  state_ = State::Playing;
  startedAt_ = Now();
  AudioBackend::Of(world()).Play(*this, 0);
}

void AudioSource::Stop() {
  // A clip that ended by itself is only marked stopped; the backend gets no Stop for it.
  Settle();
  if (state_ == State::Stopped) return;
  state_ = State::Stopped;
  AudioBackend::Of(world()).Stop(*this);
}

void AudioSource::Pause() {
  if (!isPlaying()) return;
  // Read before the state changes, because Position() answers from pausedPosition_ once paused.
  pausedPosition_ = Position();
  state_ = State::Paused;
  AudioBackend::Of(world()).Pause(*this);
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  // Moves the start so the pause does not count: paused at 1.5 s and resumed at time 20, the clip
  // counts as started at 18.5.
  startedAt_ = Now() - pausedPosition_;
  AudioBackend::Of(world()).UnPause(*this);
}

void AudioSource::SetClip(Ref<AudioClip> clip) {
  Settle();
  if (clip == clip_) return;
  // Stopped while the old clip is still set, so the backend sees the clip it was playing. The new
  // one waits for Play.
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  Settle();
  if (loop == loop_) return;
  // Keep the position within the current pass, so a clip that stops looping plays
  // this pass to its end.
  if (state_ == State::Playing) startedAt_ = Now() - Position();
  loop_ = loop;
  AudioBackend::Of(world()).LoopChanged(*this);
}

void AudioSource::SetVolume(float volume) {
  // Clamped before the comparison, so asking for 1.5 at full volume tells the backend nothing.
  volume = Clamp01(volume);
  if (volume == volume_) return;
  volume_ = volume;
  AudioBackend::Of(world()).VolumeChanged(*this);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  AudioBackend::Of(world()).MuteChanged(*this);
}

// The registered field points straight at volume_, so an authored value has not been through
// SetVolume's clamp.
void AudioSource::Awake() { volume_ = Clamp01(volume_); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
