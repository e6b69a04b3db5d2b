#pragma once
// Real sound through SDL2_mixer. Every source gets a mixer channel of its own while it
// plays; a looping source (the game's music) gets the music stream, which streams the
// file instead of decoding it whole, as long as no other looping source holds it.
// Clips are decoded once per file and kept until the backend goes. The mixer's library
// is loaded when sound starts (MixerLibrary).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct SDL_RWops;
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioClip;
struct MixerLibrary;

class MixerAudioBackend : public AudioBackend {
 public:
  using LogFn = std::function<void(const std::string&)>;

  // Opens the default audio device; null with `error` set when there is none (or no
  // SDL2_mixer to drive it). `log` reports sound files the mixer cannot decode, once per
  // file.
  static std::unique_ptr<MixerAudioBackend> Open(LogFn log, std::string& error);
  // Installs a mixer backend on the world, or, when no audio device can be opened,
  // says so in one log line and keeps the silent headless one. True with real sound.
  static bool InstallOrStaySilent(World& world);
  // The same on a world whose sources may already play (the sound starts after the first
  // frame): those playing or paused go on in the mixer from where they are.
  static bool InstallTakingOver(World& world);
  ~MixerAudioBackend() override;

  void Play(const AudioSource& source, double fromSeconds) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void UnPause(const AudioSource& source) override;
  void VolumeChanged(const AudioSource& source) override;
  void MuteChanged(const AudioSource& source) override;
  void LoopChanged(const AudioSource& source) override;
  void SetApplicationPaused(bool paused) override;

  // The channel a source plays on, -1 for none or the music stream (for tests).
  int ChannelOf(const AudioSource& source) const;
  bool OnMusicStream(const AudioSource& source) const;
  // What the mixer has of a channel: playing (or paused), and its volume 0..128.
  static bool ChannelBusy(int channel);
  static bool ChannelPaused(int channel);
  static int ChannelVolume(int channel);
  static int MusicVolume();

 private:
  explicit MixerAudioBackend(const MixerLibrary& mix) : mix_(mix) {}
  Mix_Chunk* ChunkOf(const AudioClip& clip);
  Mix_Music* MusicOf(const AudioClip& clip);
  // The clip's file as `load` makes it from the file's bytes, once, kept in `cache`. Null
  // for a clip made at run time, or a file the mixer refused (reported once: it cannot
  // `what`). `keep` holds the bytes where the mixer goes on reading them (streamed music).
  template <class T>
  T* LoadOnce(std::unordered_map<std::string, T*>& cache, const AudioClip& clip, T* (*load)(SDL_RWops*, int),
              const char* what, std::unordered_map<std::string, std::string>* keep);
  // The source's own channel if it still has one, else a free one (more are made when
  // every channel is busy).
  int TakeChannel(int sourceId);
  int Volume(const AudioSource& source) const;
  void Refused(const std::string& file, const char* what, const std::string& why);

  const MixerLibrary& mix_;
  LogFn log_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;       // by file
  std::unordered_map<std::string, Mix_Music*> music_;        // by file
  std::unordered_map<std::string, std::string> musicBytes_;  // what music_ streams from
  std::unordered_set<std::string> refused_;                  // files already reported
  std::unordered_map<int, int> channelOf_;                   // source id -> channel
  std::vector<int> ownerOf_;                                 // channel -> source id, 0 for none
  int musicOwner_ = 0;                                       // source id on the music stream
  std::unordered_set<int> paused_;                           // sources the game paused
};

}  // namespace engine
