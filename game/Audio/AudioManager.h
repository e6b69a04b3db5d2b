#pragma once
// The one global service that plays sound: one authored music source and a pool of
// effect sources, a table of clips played by name, and the player's stored sound and
// music switches applied (as mute switches) whenever their channels are raised.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Payload.h"
#include "game/Audio/AudioClipData.h"
#include "game/Events/GameEventData.h"
#include "game/Events/GameEventSO.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/SingletonComponent/SingletonComponent.h"

namespace ZK_Audio {

class AudioManager : public SingletonComponent<AudioManager> {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnDestroy() override;

  // Plays the named clip on a free effect source and returns that source; none (and
  // a log line) when the name is not in the table.
  engine::AudioSource* Play(const std::string& clipId);
  // Puts the clip on the music source and starts it from the beginning, also when that
  // clip is already playing. Leaves the mute switch alone: muted music stays muted.
  void PlayBGM(engine::Ref<engine::AudioClip> clip);
  void SoundMute(bool isMute);
  void MusicMute(bool isMute);
  void StopBGM();
  // Stops the pooled effects; the music goes on.
  void Stop();

  bool loggerPlaySound = false;
  engine::Ref<engine::AudioSource> bgm;
  // 1 means sound (music) on; every other value off.
  engine::Ref<IntSaveAndLoadSO> _soundOnSave;
  engine::Ref<ZK_GameEvent::GameEventSO> _onSoundChangedEvent;
  engine::Ref<IntSaveAndLoadSO> _musicOnSave;
  engine::Ref<ZK_GameEvent::GameEventSO> _onMusicChangedEvent;
  std::vector<engine::Ref<engine::AudioSource>> listAudioSourcePool;
  std::vector<AudioClipData> arrAudioClipData;
  ZK_GameEvent::GameEventDataPtr _soundChangedEvent = ZK_GameEvent::NewGameEventData();
  ZK_GameEvent::GameEventDataPtr _musicChangedEvent = ZK_GameEvent::NewGameEventData();
  // The pool grows as sounds overlap; the authored start is only a head start.
  static constexpr int kMaxPoolStart = 64;
  int amountPoolStart = 5;
  std::unordered_map<std::string, AudioClipData> dicAudioClipData;

 private:
  const AudioClipData* SearchAudioClipData(const std::string& clipId) const;
  // A new child source, not in the pool.
  engine::AudioSource* NewAudioSource();
  // The first pooled source that is quiet, else a new one outside the pool.
  engine::AudioSource* RegisterAudioSource();
  void MusicChangedListener(const engine::Payload& data);
  void SoundChangedListener(const engine::Payload& data);
  // False (and the fault logged) when no music source is authored.
  bool HasMusicSource(const char* operation) const;
};

// Never placed in a scene: carries the start-up hook that creates the manager.
class AudioManagerInitializeOnLoad {
 public:
  // Once per launch, after the first scene has loaded: an instance of the
  // "Prefab/AudioManager" template (when the content ships one).
  static void CreateAudioManager(engine::World& world);
};

}  // namespace ZK_Audio
