#include "game/Audio/AudioManager.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Events/GameEventUtility.h"

namespace ZK_Audio {

void AudioManager::Register(engine::Registry& r) {
  using Self = AudioManager;
  r.Add<Self, engine::Component>("ZK_Audio::AudioManager")
      .Field("bgm", &Self::bgm)
      .Field("_musicOnSave", &Self::_musicOnSave)
      .Field("_onMusicChangedEvent", &Self::_onMusicChangedEvent)
      .Method("PlayBGM", &Self::PlayBGM)
      .Method("MusicMute", &Self::MusicMute)
      .Method("StopBGM", &Self::StopBGM);
}

void AudioManager::Start() {
  world().DontDestroyOnLoad(gameObject());
  // The stored setting is not applied here: the mute switch changes only when the
  // channel is raised (or MusicMute is called).
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onMusicChangedEvent, _musicChangedEvent,
                                                 [this](const engine::Payload& data) { MusicChangedListener(data); });
}

void AudioManager::OnDestroy() { _musicChangedEvent->isRemovelistener = true; }

bool AudioManager::HasMusicSource(const char* operation) const {
  if (bgm) return true;
  world().log().LogError(std::string("ZK_Audio::AudioManager.") + operation + ": no music source (bgm) on \"" +
                         gameObject()->name() + "\"");
  return false;
}

void AudioManager::PlayBGM(engine::Ref<engine::AudioClip> clip) {
  if (!HasMusicSource("PlayBGM")) return;
  bgm->SetClip(std::move(clip));
  bgm->Play();
}

void AudioManager::MusicMute(bool isMute) {
  if (HasMusicSource("MusicMute")) bgm->SetMute(isMute);
}

void AudioManager::StopBGM() {
  if (HasMusicSource("StopBGM")) bgm->Stop();
}

void AudioManager::MusicChangedListener(const engine::Payload& /*data*/) {
  if (!_musicOnSave) {
    world().log().LogError("ZK_Audio::AudioManager: no music setting (_musicOnSave) on \"" + gameObject()->name() +
                           "\"; the music switch is ignored");
    return;
  }
  MusicMute(_musicOnSave->Variable() != 1);
}

}  // namespace ZK_Audio
