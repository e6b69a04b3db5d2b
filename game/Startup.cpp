/*
 * Creates the audio manager first and the advertisements manager second, both in the world the
 * caller passes in.
 */
#include "game/Startup.h"

#include "engine/core/World.h"
#include "game/Ads/AdvertisementsManagerInitializeOnLoad.h"
#include "game/Audio/AudioManager.h"

namespace game {

void RunStartupHooks(engine::World& world) {
  ZK_Audio::AudioManagerInitializeOnLoad::CreateAudioManager(world);
  AdvertisementsManagerInitializeOnLoad::CreateAdvertisementsManager(world);
}

}  // namespace game
