/*
 * Checks that the template exists before loading it, and instantiates it only if the load gave an
 * object.
 */
#include "game/Ads/AdvertisementsManagerInitializeOnLoad.h"

#include "engine/core/World.h"

void AdvertisementsManagerInitializeOnLoad::CreateAdvertisementsManager(engine::World& world) {
  if (!world.HasTemplate(kTemplatePath)) return;
  if (engine::GameObject* t = world.LoadTemplate(kTemplatePath)) world.Instantiate(t);
}
