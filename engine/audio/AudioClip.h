#pragma once
// A sound resource (WAV or Ogg Vorbis/Opus) referenced from authored data as
// {"clip": "Audio/click.wav"}. Headless code needs only its length, which is read from
// the file's headers; a mixing backend decodes the samples itself, from `file()`.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Object.h"

namespace engine {

class Registry;

class AudioClip : public Object {
 public:
  enum class Format { None, Wav, OggVorbis, OggOpus };

  AudioClip() = default;
  static void Register(Registry& r);

  // Reads the length from the file's headers; null with `error` set when the file is
  // missing, unreadable, cut short or not a WAV or Ogg sound. `error` says what is wrong
  // with the file; the caller names it (the content loader does).
  static std::unique_ptr<AudioClip> Load(const std::filesystem::path& file, const std::string& contentPath,
                                         std::string& error);
  // A clip of a known size made at run time (no file behind it).
  static std::unique_ptr<AudioClip> Make(const std::string& name, std::int64_t samples, int channels, int frequency);

  // Content path it was loaded from; empty for clips made at run time.
  const std::string& path() const { return path_; }
  const std::filesystem::path& file() const { return file_; }
  Format format() const { return format_; }
  // Sample frames per channel.
  std::int64_t samples() const { return samples_; }
  int channels() const { return channels_; }
  // Sample frames per second.
  int frequency() const { return frequency_; }
  // Seconds.
  double lengthSeconds() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }
  float length() const { return static_cast<float>(lengthSeconds()); }

 private:
  std::string path_;
  std::filesystem::path file_;
  Format format_ = Format::None;
  std::int64_t samples_ = 0;
  int channels_ = 0;
  int frequency_ = 0;
};

}  // namespace engine
