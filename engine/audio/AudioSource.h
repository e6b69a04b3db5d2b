#pragma once
// Plays one clip at a time. Its state follows the world's unscaled clock, whatever the
// backend: a clip "plays" for its decoded length, so a non-looping source stops by
// itself once that much time has passed and a looping one goes on until stopped. The
// backend (AudioBackend::Of) is told every change so it can make the sound.
//
// Like the engine the game was made for: play-on-awake starts the clip each time the
// source is enabled, disabling it stops it, and giving it another clip stops the one
// that was playing.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Registry;

class AudioSource : public Component {
 public:
  static void Register(Registry& r);

  const Ref<AudioClip>& clip() const { return clip_; }
  void SetClip(Ref<AudioClip> clip);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }

  // From the beginning, also when already playing. Does nothing without a clip; a
  // disabled source logs a warning and stays silent.
  void Play();
  void Stop();
  // Keeps the position; UnPause goes on from it. Play after Pause starts over.
  void Pause();
  void UnPause();
  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }
  // Position within the clip in seconds (within the current pass when looping); 0 when stopped.
  float time() const { return static_cast<float>(Position()); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  double Now() const;
  double ClipLength() const;
  double Position() const;
  // A non-looping clip that has run its length ends here.
  bool RanOut() const;
  void Settle();

  Ref<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool mute_ = false;
  bool playOnAwake_ = true;

  State state_ = State::Stopped;
  double startedAt_ = 0;  // unscaled time at which position 0 played
  double pausedPosition_ = 0;
};

}  // namespace engine
