#include "game/Startup.h"

#include <filesystem>

#include "engine/content/ContentPath.h"
#include "engine/core/World.h"
#include "game/Audio/AudioManager.h"

namespace game {

// Instantiates a service template at the scene root when the content ships one.
static void CreateFromTemplate(engine::World& world, const std::string& resourcePath) {
  const auto file = world.content().root() / engine::TemplateFilePath(resourcePath);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (engine::GameObject* t = world.content().LoadTemplateAndReport(resourcePath)) world.Instantiate(t);
}

void RunStartupHooks(engine::World& world) {
  ZK_Audio::AudioManagerInitializeOnLoad::CreateAudioManager(world);
  CreateFromTemplate(world, "Prefab/AdvertisementsManager");
}

}  // namespace game
