/*
 * Makes sources audible through SDL's mixer. One looping source at a time owns the music stream,
 * which can start midway; other sounds are decoded whole and play on mixer channels, whose number
 * grows when all are busy. Play chooses between the two, and the later calls find the sound again
 * by the source's instance id through `musicOwner_` and `channelOf_`. Loaded sounds are cached by
 * file until the destructor frees them.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/FileBytes.h"
#include "engine/core/World.h"

namespace engine {

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kFirstChannels = 16;

// Sound libraries below SDL (ALSA) print their own lines while they look for a device;
// a machine without one should hear of it once, in our words.
class QuietStderr {
 public:
  // Redirects the descriptor itself, so output from C libraries is caught too. This holds for the
  // whole process: other threads are silenced meanwhile. When the old descriptor could not be
  // saved nothing is redirected, as it could not be put back.
  QuietStderr() {
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    // Descriptor 2 is now its own copy of the null device, so this one is no longer needed.
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(LogFn log, std::string& error) {
  const MixerLibrary* mix = MixerLibrary::Load(error);
  if (!mix) return nullptr;
  // Lasts until Open returns, on every path; failures still reach the caller through `error`.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device (") + SDL_GetError() + ")";
    return nullptr;
  }
  mix->Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing Ogg one shows per file
  if (mix->OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
    error = std::string("no audio device (") + Mix_GetError() + ")";
    mix->Quit();
    // SDL's audio stays up: quitting it waits for its device watch thread, which ALSA's
    // wakes only every 100 ms, and the frame would stall for that.
    return nullptr;
  }
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend(*mix));
  b->log_ = std::move(log);
  // Indexed by channel, holding the owner's instance id, with 0 for no owner. Sized by the number
  // of channels the mixer actually granted.
  b->ownerOf_.assign(static_cast<size_t>(mix->AllocateChannels(kFirstChannels)), 0);
  return b;
}

bool MixerAudioBackend::InstallOrStaySilent(World& world) {
  std::string error;
  DebugLog* log = &world.log();
  // The backend keeps this pointer to the world's log, so the log must live as long as the backend
  // may report a file.
  auto backend = Open([log](const std::string& line) { log->LogWarning(line); }, error);
  if (!backend) {
    world.log().Log("audio: " + error + "; the game plays without sound");
    return false;
  }
  AudioBackend::Install(world, std::move(backend));
  return true;
}

bool MixerAudioBackend::InstallTakingOver(World& world) {
  if (!InstallOrStaySilent(world)) return false;
  // What began before the sound started plays on from where it is (an effect, which the
  // mixer cannot start midway, from its beginning).
  AudioBackend& mixer = AudioBackend::Of(world);
  for (AudioSource* source : world.FindObjectsOfType<AudioSource>()) {
    if (!source->isPlaying() && !source->isPaused()) continue;
    mixer.Play(*source, source->time());
    // Must follow Play, which forgets that the source was paused and starts its sound.
    if (source->isPaused()) mixer.Pause(*source);
  }
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Playback stops before the sounds are freed, and they are freed before the device closes. The
  // bytes behind the music are a member, so they outlive this body and the streams reading them.
  mix_.HaltChannel(-1);
  mix_.HaltMusic();
  for (auto& [file, chunk] : chunks_) mix_.FreeChunk(chunk);
  for (auto& [file, music] : music_) mix_.FreeMusic(music);
  mix_.CloseAudio();
  mix_.Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::Refused(const std::string& file, const char* what, const std::string& why) {
  // The set makes each file's complaint appear once, and LoadOnce consults it so that a bad file
  // is not read again at every Play. Chunks and music share it.
  if (refused_.insert(file).second && log_)
    log_("audio: " + file + ": cannot " + what + " (" + why + "); it stays silent");
}

// Loads a file on first use and gives the cached sound afterwards, so clips with the same file
// share one. `keep` is for music, which goes on reading its bytes while it plays; a chunk is fully
// decoded by the time `load` returns, so its bytes may go.
template <class T>
T* MixerAudioBackend::LoadOnce(std::unordered_map<std::string, T*>& cache, const AudioClip& clip,
                               T* (*load)(SDL_RWops*, int), const char* what,
                               std::unordered_map<std::string, std::string>* keep) {
  const std::string file = clip.file().string();
  if (file.empty()) return nullptr;  // made at run time: nothing to hear
  if (auto it = cache.find(file); it != cache.end()) return it->second;
  if (refused_.count(file)) return nullptr;
  // Read here rather than by the mixer, so that a FIFO swapped in since the clip loaded
  // cannot block the frame.
  std::string bytes;
  if (const FileRead read = ReadFileBytes(file, bytes); read != FileRead::Ok) {
    Refused(file, what, "the file " + FileReadText(read));
    return nullptr;
  }
  std::string& kept = keep ? ((*keep)[file] = std::move(bytes)) : bytes;
  SDL_RWops* rw = SDL_RWFromConstMem(kept.data(), static_cast<int>(kept.size()));
  T* loaded = rw ? load(rw, /*freesrc*/ 1) : nullptr;
  if (!loaded) {
    Refused(file, what, Mix_GetError());
    if (keep) keep->erase(file);
    return nullptr;
  }
  cache[file] = loaded;
  return loaded;
}

Mix_Chunk* MixerAudioBackend::ChunkOf(const AudioClip& clip) {
  return LoadOnce<Mix_Chunk>(chunks_, clip, mix_.LoadWAV_RW, "decode the sound", nullptr);
}

Mix_Music* MixerAudioBackend::MusicOf(const AudioClip& clip) {
  return LoadOnce<Mix_Music>(music_, clip, mix_.LoadMUS_RW, "stream the music", &musicBytes_);
}

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. Mute is only a volume of 0 here; the source
// keeps its own volume for when it is unmuted.
int MixerAudioBackend::Volume(const AudioSource& source) const {
  return source.mute() ? 0 : static_cast<int>(std::lround(source.volume() * MIX_MAX_VOLUME));
}

// Gives a source the channel it already has, else an idle one, else a new one. A finished sound
// leaves its entry in place until another source takes the channel. The mixer counts a paused
// channel as playing, so a paused source does not lose its own.
int MixerAudioBackend::TakeChannel(int sourceId) {
  if (auto it = channelOf_.find(sourceId); it != channelOf_.end()) return it->second;
  auto freeChannel = [&]() -> int {
    for (size_t ch = 0; ch < ownerOf_.size(); ++ch)
      if (mix_.Playing(static_cast<int>(ch)) == 0) return static_cast<int>(ch);
    return -1;
  };
  int ch = freeChannel();
  if (ch < 0) {
    const int before = static_cast<int>(ownerOf_.size());
    ownerOf_.assign(static_cast<size_t>(mix_.AllocateChannels(before * 2)), 0);
    // Mix_AllocateChannels keeps the channels that exist; only our book of owners was reset.
    for (auto& [id, c] : channelOf_) ownerOf_[static_cast<size_t>(c)] = id;
    // The first of the new channels: with all 16 busy the mixer grows to 32 and the source gets
    // channel 16.
    ch = before;
  }
  // The previous owner must lose its entry, or stopping that source would silence the new one.
  if (const int previous = ownerOf_[static_cast<size_t>(ch)]) channelOf_.erase(previous);
  ownerOf_[static_cast<size_t>(ch)] = sourceId;
  channelOf_[sourceId] = ch;
  return ch;
}

void MixerAudioBackend::Play(const AudioSource& source, double fromSeconds) {
  const AudioClip* clip = source.clip().Get();
  if (!clip) return;
  const int id = source.GetInstanceID();
  paused_.erase(id);
  // A source that held the stream but no longer loops gives it up, and plays on a channel below.
  if (musicOwner_ == id && !source.loop()) {
    mix_.HaltMusic();
    musicOwner_ = 0;
  }
  // A second looping source finds the stream taken and loops on a channel instead.
  const bool music = source.loop() && (musicOwner_ == 0 || musicOwner_ == id);
  if (music) {
    Mix_Music* m = MusicOf(*clip);
    if (!m) return;
    musicOwner_ = id;
    mix_.VolumeMusic(Volume(source));
    // Loops forever (-1) with no fade, from the given position.
    mix_.FadeInMusicPos(m, -1, 0, fromSeconds);
    return;
  }
  Mix_Chunk* chunk = ChunkOf(*clip);
  if (!chunk) return;
  const int ch = TakeChannel(id);
  mix_.Volume(ch, Volume(source));
  // A loop count of 0 plays once and -1 repeats forever; the last -1 sets no time limit.
  mix_.PlayChannelTimed(ch, chunk, source.loop() ? -1 : 0, -1);
}

void MixerAudioBackend::Stop(const AudioSource& source) {
  const int id = source.GetInstanceID();
  paused_.erase(id);
  if (musicOwner_ == id) {
    mix_.HaltMusic();
    musicOwner_ = 0;
  }
  if (auto it = channelOf_.find(id); it != channelOf_.end()) mix_.HaltChannel(it->second);
}

void MixerAudioBackend::Pause(const AudioSource& source) {
  const int id = source.GetInstanceID();
  // Remembered so that coming back from the background does not resume a sound the game paused.
  paused_.insert(id);
  if (musicOwner_ == id) mix_.PauseMusic();
  if (auto it = channelOf_.find(id); it != channelOf_.end()) mix_.Pause(it->second);
}

void MixerAudioBackend::UnPause(const AudioSource& source) {
  const int id = source.GetInstanceID();
  paused_.erase(id);
  if (musicOwner_ == id) mix_.ResumeMusic();
  if (auto it = channelOf_.find(id); it != channelOf_.end()) mix_.Resume(it->second);
}

void MixerAudioBackend::VolumeChanged(const AudioSource& source) {
  const int id = source.GetInstanceID();
  if (musicOwner_ == id) mix_.VolumeMusic(Volume(source));
  if (auto it = channelOf_.find(id); it != channelOf_.end()) mix_.Volume(it->second, Volume(source));
}

void MixerAudioBackend::MuteChanged(const AudioSource& source) { VolumeChanged(source); }

void MixerAudioBackend::LoopChanged(const AudioSource& source) {
  if (!source.isPlaying()) return;
  const int id = source.GetInstanceID();
  const double position = source.time();
  if (musicOwner_ == id && !source.loop()) {
    // The stream only knows "forever"; play out the current pass and stop there.
    musicOwner_ = 0;
    mix_.HaltMusic();
    Play(source, position);
    return;
  }
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  if (!source.loop()) {
    // A 3-second clip at 1.2 s has 1.8 s left, so the channel expires in 1800 ms. At least 1 ms is
    // asked for, because zero or less means no limit and the channel would loop on.
    const double left = (source.clip() ? source.clip()->lengthSeconds() : 0.0) - position;
    mix_.ExpireChannel(it->second, std::max(1, static_cast<int>(std::lround(left * 1000))));
  } else {
    // A channel cannot start looping midway: the clip starts over, looping.
    Play(source, 0);
  }
}

void MixerAudioBackend::SetApplicationPaused(bool paused) {
  if (paused) {
    // -1 means all channels. `paused_` is left alone, so it still tells which sources the game
    // itself paused.
    mix_.Pause(-1);
    mix_.PauseMusic();
    return;
  }
  // Sources the game itself paused stay paused.
  for (auto& [id, ch] : channelOf_)
    if (!paused_.count(id)) mix_.Resume(ch);
  if (musicOwner_ && !paused_.count(musicOwner_)) mix_.ResumeMusic();
}

int MixerAudioBackend::ChannelOf(const AudioSource& source) const {
  auto it = channelOf_.find(source.GetInstanceID());
  return it == channelOf_.end() ? -1 : it->second;
}

bool MixerAudioBackend::OnMusicStream(const AudioSource& source) const {
  // The test for 0 keeps "nobody owns the stream" from matching an id.
  return musicOwner_ != 0 && musicOwner_ == source.GetInstanceID();
}

}  // namespace engine

namespace engine {

namespace {
// The library some backend opened, or null.
const MixerLibrary* Opened() {
  std::string ignored;
  return MixerLibrary::Load(ignored);
}
}  // namespace

bool MixerAudioBackend::ChannelBusy(int channel) {
  const MixerLibrary* mix = Opened();
  // A negative channel, as ChannelOf gives for a source without one, must not reach the mixer,
  // which would take -1 as a question about all channels.
  return mix && channel >= 0 && mix->Playing(channel) != 0;
}
bool MixerAudioBackend::ChannelPaused(int channel) {
  const MixerLibrary* mix = Opened();
  return mix && channel >= 0 && mix->Paused(channel) != 0;
}
int MixerAudioBackend::ChannelVolume(int channel) {
  const MixerLibrary* mix = Opened();
  // A volume of -1 asks for the current value without changing it.
  return mix && channel >= 0 ? mix->Volume(channel, -1) : 0;
}
int MixerAudioBackend::MusicVolume() {
  const MixerLibrary* mix = Opened();
  return mix ? mix->VolumeMusic(-1) : 0;
}

}  // namespace engine
