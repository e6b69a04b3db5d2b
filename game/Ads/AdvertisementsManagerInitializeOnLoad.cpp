/*
 * Puts an instance of the ad manager template into the given world if its file exists under the
 * content root.
 */
#include "game/Ads/AdvertisementsManagerInitializeOnLoad.h"

#include <filesystem>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentPath.h"
#include "engine/core/World.h"

void AdvertisementsManagerInitializeOnLoad::CreateAdvertisementsManager(engine::World& world) {
  const auto file = world.Get<engine::ContentLoader>().root() / engine::TemplateFilePath(kTemplatePath);
  // With the error code passed in, a file system error does not throw but reads as "not there", so
  // start-up goes on without ads.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (engine::GameObject* t = world.Get<engine::ContentLoader>().LoadTemplateAndReport(kTemplatePath)) world.Instantiate(t);
}
