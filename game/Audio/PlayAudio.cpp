/*
 * Hands _nameAudio, an id in the audio manager's clip table, to the manager's Play and ignores the
 * returned source; without a manager nothing happens.
 */
#include "game/Audio/PlayAudio.h"

#include "engine/reflect/Registry.h"
#include "game/Audio/AudioManager.h"

namespace ZK_Audio {

void PlayAudio::Register(engine::Registry& r) {
  r.Add<PlayAudio, engine::Component>("ZK_Audio::PlayAudio")
      .Field("_nameAudio", &PlayAudio::_nameAudio)
      .Method("OnPlaySound", &PlayAudio::OnPlaySound);
}

void PlayAudio::OnPlaySound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(_nameAudio);
}

}  // namespace ZK_Audio
