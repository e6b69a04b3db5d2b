/*
 * Turns a pointer click into AudioManager::Play with the authored clip name, and does nothing when
 * no manager exists.
 */
#include "game/Audio/SoundButton.h"

#include "engine/reflect/Registry.h"
#include "game/Audio/AudioManager.h"

namespace ZK_Audio {

void SoundButton::Register(engine::Registry& r) {
  r.Add<SoundButton, engine::Component>("ZK_Audio::SoundButton")
      .Field("nameSoundClicked", &SoundButton::nameSoundClicked);
}

void SoundButton::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
  if (AudioManager* audio = AudioManager::Instance()) audio->Play(nameSoundClicked);
}

}  // namespace ZK_Audio
