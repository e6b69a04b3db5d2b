#pragma once
// The one global service that plays sound. So far it carries the music: one authored
// source, started by PlayBGM, muted by the stored music setting whenever the music
// settings channel is raised.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Payload.h"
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

  // Puts the clip on the music source and starts it from the beginning, also when that
  // clip is already playing. Leaves the mute switch alone: muted music stays muted.
  void PlayBGM(engine::Ref<engine::AudioClip> clip);
  void MusicMute(bool isMute);
  void StopBGM();

  engine::Ref<engine::AudioSource> bgm;
  // 1 means music on; every other value music off.
  engine::Ref<IntSaveAndLoadSO> _musicOnSave;
  engine::Ref<ZK_GameEvent::GameEventSO> _onMusicChangedEvent;
  ZK_GameEvent::GameEventDataPtr _musicChangedEvent = ZK_GameEvent::NewGameEventData();

 private:
  void MusicChangedListener(const engine::Payload& data);
  // False (and the fault logged) when no music source is authored.
  bool HasMusicSource(const char* operation) const;
};

}  // namespace ZK_Audio
