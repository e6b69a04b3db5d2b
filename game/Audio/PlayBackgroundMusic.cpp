/*
 * Hands its track to AudioManager, which may be absent, and stops the music when no track is set.
 */
#include "game/Audio/PlayBackgroundMusic.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "game/Audio/AudioManager.h"

namespace ZK_Audio {

void PlayBackgroundMusic::Register(engine::Registry& r) {
  r.Add<PlayBackgroundMusic, engine::Component>("ZK_Audio::PlayBackgroundMusic")
      .Field("_clip", &PlayBackgroundMusic::_clip)
      .Method("OnPlayMusic", &PlayBackgroundMusic::OnPlayMusic);
}

void PlayBackgroundMusic::OnPlayMusic() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (!_clip) {
    audio->StopBGM();
    return;
  }
  engine::AudioSource* source = audio->bgm.Get();
  // Compared here because PlayBGM restarts even the same clip. A track that is set but stopped
  // fails this test and is started again.
  if (source && source->clip().Get() == _clip.Get() && source->isPlaying()) return;
  audio->PlayBGM(_clip);
}

}  // namespace ZK_Audio
