/*
 * Plays effects by clip name on a pool of sources, and music on one separate source. Start must
 * run before a name can be found, because it builds the lookup table from the authored array and
 * fills the pool. Play then looks the name up, takes a quiet source, sets the clip and starts it.
 * The two settings listeners read a stored value when their channel is raised and pass it on to
 * SoundMute or MusicMute. The music calls share one guard that logs and does nothing when the
 * music source is unset.
 */
#include "game/Audio/AudioManager.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Events/GameEventUtility.h"
#include "game/Utility/Logger/ColorLogger.h"
#include "game/Utility/Logger/GameLogger.h"

namespace ZK_Audio {

void AudioManager::Register(engine::Registry& r) {
  using Self = AudioManager;
  r.Add<Self, engine::Component>("ZK_Audio::AudioManager")
      .Field("loggerPlaySound", &Self::loggerPlaySound)
      .Field("bgm", &Self::bgm)
      .Field("_soundOnSave", &Self::_soundOnSave)
      .Field("_onSoundChangedEvent", &Self::_onSoundChangedEvent)
      .Field("_musicOnSave", &Self::_musicOnSave)
      .Field("_onMusicChangedEvent", &Self::_onMusicChangedEvent)
      .Field("listAudioSourcePool", &Self::listAudioSourcePool)
      .Field("arrAudioClipData", &Self::arrAudioClipData)
      .Field("amountPoolStart", &Self::amountPoolStart, engine::AtMost(kMaxPoolStart))
      .Method("Play", &Self::Play)
      .Method("PlayBGM", &Self::PlayBGM)
      .Method("SoundMute", &Self::SoundMute)
      .Method("MusicMute", &Self::MusicMute)
      .Method("StopBGM", &Self::StopBGM)
      .Method("Stop", &Self::Stop);
}

void AudioManager::Start() {
  world().DontDestroyOnLoad(gameObject());

  listAudioSourcePool.clear();
  for (int i = 0; i < amountPoolStart; ++i) listAudioSourcePool.emplace_back(NewAudioSource());

  dicAudioClipData.clear();
  for (const AudioClipData& data : arrAudioClipData) {
    // The first entry of an id wins: with "hit" listed for clip A and again for clip B, B is
    // logged and skipped, and Play("hit") plays A.
    if (dicAudioClipData.count(data.clipId)) {
      GameLogger::LogColor("Dupplicate Clip ", ColorLogger::Rede67300(), data.clipId);
      continue;
    }
    // The table holds copies, so a later change to arrAudioClipData does not reach Play until
    // Start runs again.
    dicAudioClipData.emplace(data.clipId, data);
  }

  // The stored settings are not applied here: the mute switches change only when a
  // channel is raised (or SoundMute / MusicMute is called).
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onMusicChangedEvent, _musicChangedEvent,
                                                 [this](const engine::Payload& data) { MusicChangedListener(data); });
  ZK_GameEvent::GameEventUtility::SubscribeEvent(this, _onSoundChangedEvent, _soundChangedEvent,
                                                 [this](const engine::Payload& data) { SoundChangedListener(data); });
}

void AudioManager::OnDestroy() {
  _musicChangedEvent->isRemovelistener = true;
  _soundChangedEvent->isRemovelistener = true;
}

// The pointer leads into the table itself and stays good until that entry is erased or the table
// is cleared; null means an unknown id.
const AudioClipData* AudioManager::SearchAudioClipData(const std::string& clipId) const {
  auto it = dicAudioClipData.find(clipId);
  return it == dicAudioClipData.end() ? nullptr : &it->second;
}

engine::AudioSource* AudioManager::NewAudioSource() {
  engine::GameObject* go = world().CreateGameObject("audio_source");
  go->transform()->SetParent(transform(), /*worldPositionStays*/ false);
  go->transform()->SetPosition({0, 0, 0});
  go->transform()->SetLocalScale({1, 1, 1});
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  return source;
}

// Scans from the front and skips empty entries. With five sources and the first two playing, the
// third is returned; with all five playing, a new one is made.
engine::AudioSource* AudioManager::RegisterAudioSource() {
  for (const auto& source : listAudioSourcePool)
    if (source && !source->isPlaying()) return source.Get();
  return NewAudioSource();
}

engine::AudioSource* AudioManager::Play(const std::string& clipId) {
  // Looked up before a source is taken, so an unknown name creates no object.
  const AudioClipData* data = SearchAudioClipData(clipId);
  if (!data) {
    GameLogger::LogColor(clipId, ColorLogger::Rede63900(), "Not Found");
    return nullptr;
  }
  engine::AudioSource* source = RegisterAudioSource();
  if (loggerPlaySound) GameLogger::LogColor("Sound Play : ", engine::Color{0, 1, 1, 1}, clipId);
  source->SetClip(data->audioClip);
  source->Play();
  return source;
}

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

void AudioManager::SoundMute(bool isMute) {
  for (const auto& source : listAudioSourcePool)
    if (source) source->SetMute(isMute);
}

void AudioManager::MusicMute(bool isMute) {
  if (HasMusicSource("MusicMute")) bgm->SetMute(isMute);
}

void AudioManager::StopBGM() {
  if (HasMusicSource("StopBGM")) bgm->Stop();
}

void AudioManager::Stop() {
  for (const auto& source : listAudioSourcePool)
    if (source) source->Stop();
}

// The payload is ignored and the stored setting read instead, so the new value must be stored
// before the channel is raised. A stored 1 gives MusicMute(false); 0 or 2 gives MusicMute(true).
void AudioManager::MusicChangedListener(const engine::Payload& /*data*/) {
  if (!_musicOnSave) {
    world().log().LogError("ZK_Audio::AudioManager: no music setting (_musicOnSave) on \"" + gameObject()->name() +
                           "\"; the music switch is ignored");
    return;
  }
  MusicMute(_musicOnSave->Variable() != 1);
}

void AudioManager::SoundChangedListener(const engine::Payload& /*data*/) {
  if (!_soundOnSave) {
    world().log().LogError("ZK_Audio::AudioManager: no sound setting (_soundOnSave) on \"" + gameObject()->name() +
                           "\"; the sound switch is ignored");
    return;
  }
  SoundMute(_soundOnSave->Variable() != 1);
}

// The template is asked for first, so content without it starts with no manager and no load
// attempt; callers therefore test AudioManager::Instance() for null.
void AudioManagerInitializeOnLoad::CreateAudioManager(engine::World& world) {
  if (!world.HasTemplate("Prefab/AudioManager")) return;
  if (engine::GameObject* t = world.LoadTemplate("Prefab/AudioManager")) world.Instantiate(t);
}

}  // namespace ZK_Audio
