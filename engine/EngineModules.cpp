#include "engine/EngineModules.h"

#include <memory>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/SystemUrlOpener.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdsModule.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTypes.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct EngineInstalled {
  bool done = false;
};

void InstallContent(World& world, const fs::path& root) {
  auto& loader = world.Install<ContentLoader>(std::make_unique<ContentLoader>(world, root));
  world.InstallAs<ResourceKinds, ContentLoader>();
  world.SetSceneSource(&loader);
}

void InstallTweens(World& world) {
  world.Install<TweenEngine>(std::make_unique<TweenEngine>());
  // Looked up each frame, so a tween engine installed later (a test's own) is the one that runs.
  world.AddPhaseHook(FramePhase::Tweens, [&world] {
    if (auto* tweens = world.TryGet<TweenEngine>()) tweens->Update(world.time().deltaTime, world.time().unscaledDeltaTime);
  });
}

std::unique_ptr<SettingsStore> OpenSettingsStore(World& world, const EngineConfig& config) {
  if (config.dataFolder.empty()) return std::make_unique<MemorySettingsStore>();
  DebugLog* log = &world.log();
  std::string why;
  if (!EnsureFolder(config.dataFolder, why)) {
    // The game goes on; only keeping progress is lost.
    log->LogError(config.dataFolder.string() + ": " + why + "; progress will not be kept after this run");
    return std::make_unique<MemorySettingsStore>();
  }
  const fs::path file = config.dataFolder / "settings.db";
  if (config.freshData) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
  }
  return SqliteSettingsStore::Open(file, [log](const std::string& message) { log->LogError(message); });
}

}  // namespace

void RegisterEngineTypes() {
  Registry::Get().Once("engine.core", RegisterCoreTypes);
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterSkeletonTypes();
  RegisterPhysics2DTypes();
  RegisterAdsTypes();
}

void InstallPlatformServices(World& world, const EngineConfig& config) {
  world.Install<SettingsStore>(OpenSettingsStore(world, config));
  world.Install<Analytics>(std::make_unique<RecordingAnalytics>(&world.log()));
  if (config.window)
    world.Install<UrlOpener>(std::make_unique<SystemUrlOpener>());
  else
    world.Install<UrlOpener>(std::make_unique<RecordingUrlOpener>());
}

void InstallEngine(World& world, const EngineConfig& config) {
  RegisterEngineTypes();
  auto& state = world.Statics<EngineInstalled>();
  if (state.done) return;
  state.done = true;
  // The loader first: the modules after it register their resource kinds with it.
  InstallContent(world, config.contentRoot);
  InstallTweens(world);
  InstallPlatformServices(world, config);
  InstallUi(world);
  InstallAudio(world);
  InstallSkeleton(world);
  InstallPhysics2D(world);
}

}  // namespace engine
