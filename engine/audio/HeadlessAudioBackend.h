#pragma once
// The backend of headless runs and tests: makes no sound and records what it was told,
// so a test can check what a player would have heard. Keeps the most recent calls only,
// so a long headless run does not grow without bound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudioBackend : public AudioBackend {
 public:
  struct Call {
    enum class Kind { Play, Stop, Pause, UnPause, Volume, Mute, Loop };
    Kind kind = Kind::Play;
    int source = 0;          // the source's instance id
    std::string clip;        // content path of the clip (its name if made at run time); empty for none
    double fromSeconds = 0;  // Play only
    float volume = 1;
    bool mute = false;
    bool loop = false;
  };
  static constexpr std::size_t kMaxCalls = 4096;

  void Play(const AudioSource& source, double fromSeconds) override;
  void Stop(const AudioSource& source) override;
  void Pause(const AudioSource& source) override;
  void UnPause(const AudioSource& source) override;
  void VolumeChanged(const AudioSource& source) override;
  void MuteChanged(const AudioSource& source) override;
  void LoopChanged(const AudioSource& source) override;

  // Oldest first.
  const std::vector<Call>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // Every call recorded so far, dropped ones included: a mark to count the calls since.
  std::uint64_t recorded() const { return recorded_; }

 private:
  void Record(Call::Kind kind, const AudioSource& source, double fromSeconds = 0);
  std::vector<Call> calls_;
  std::uint64_t recorded_ = 0;
};

}  // namespace engine
