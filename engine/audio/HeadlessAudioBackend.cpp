/*
 * Turns every playback call into a record that copies the source's clip, volume, mute and loop at
 * that moment, so later changes to the source do not rewrite the history.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void HeadlessAudioBackend::Play(const AudioSource& source, double fromSeconds) {
  Record(Call::Kind::Play, source, fromSeconds);
}
void HeadlessAudioBackend::Stop(const AudioSource& source) { Record(Call::Kind::Stop, source); }
void HeadlessAudioBackend::Pause(const AudioSource& source) { Record(Call::Kind::Pause, source); }
void HeadlessAudioBackend::UnPause(const AudioSource& source) { Record(Call::Kind::UnPause, source); }
void HeadlessAudioBackend::VolumeChanged(const AudioSource& source) { Record(Call::Kind::Volume, source); }
void HeadlessAudioBackend::MuteChanged(const AudioSource& source) { Record(Call::Kind::Mute, source); }
void HeadlessAudioBackend::LoopChanged(const AudioSource& source) { Record(Call::Kind::Loop, source); }

void HeadlessAudioBackend::Record(Call::Kind kind, const AudioSource& source, double fromSeconds) {
  // At 4096 records the oldest 2048 go in one step, leaving 2049 after the new one is added.
  // Dropping half at once avoids shifting the whole list on each later call. `recorded_` is not
  // reduced.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
  Call c;
  c.kind = kind;
  c.source = source.GetInstanceID();
  if (AudioClip* clip = source.clip().Get()) c.clip = clip->path().empty() ? clip->name() : clip->path();
  c.fromSeconds = fromSeconds;
  c.volume = source.volume();
  c.mute = source.mute();
  c.loop = source.loop();
  calls_.push_back(std::move(c));
  ++recorded_;
}

}  // namespace engine
