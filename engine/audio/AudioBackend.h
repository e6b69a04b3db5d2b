#pragma once
// Where the sound of a world's audio sources goes. Sources keep their own clock-driven
// state (playing, position, the end of a clip) and tell the backend what changed; a
// backend only renders it (a mixer channel per source in a window, nothing headless).
// Calls name the source, whose current clip, loop, volume and mute the backend reads;
// a backend keys its own state by `source.GetInstanceID()`, never by the pointer.

#include <memory>

namespace engine {

class AudioSource;
class World;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // The world's backend; a headless recording one unless another was installed.
  static AudioBackend& Of(World& world);
  // Replaces the world's backend. Do it before anything plays: sources already playing
  // are not carried over.
  static void Install(World& world, std::unique_ptr<AudioBackend> backend);

  // Starts the source's clip from `fromSeconds`, with its loop, volume and mute.
  virtual void Play(const AudioSource& source, double fromSeconds) = 0;
  virtual void Stop(const AudioSource& source) = 0;
  virtual void Pause(const AudioSource& source) = 0;
  virtual void UnPause(const AudioSource& source) = 0;
  virtual void VolumeChanged(const AudioSource& source) = 0;
  virtual void MuteChanged(const AudioSource& source) = 0;
  virtual void LoopChanged(const AudioSource& source) = 0;
  // The application went to the background (true) or came back: a device stops making
  // sound meanwhile. The sources' own state is the world's business.
  virtual void SetApplicationPaused(bool /*paused*/) {}

 private:
  struct Slot {
    std::unique_ptr<AudioBackend> backend;
  };
};

}  // namespace engine
