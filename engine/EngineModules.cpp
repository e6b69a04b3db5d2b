/*
 * Sets up a World from one EngineConfig: InstallEngine registers the reflected types, then hands
 * the world its services in a fixed order. Content comes first, then tweens, the data folder, the
 * platform services, the modules and last the device services. The path from UsableDataFolder runs
 * through the later steps, and an empty path there means there is nowhere to keep files, so stores
 * and analytics take their fallbacks. Services find each other through the world, which receives
 * ownership of them.
 */
#include "engine/EngineModules.h"

#include <memory>
#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/World.h"
#include "engine/device/DesktopNotificationPermission.h"
#include "engine/device/PermissionStore.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/SystemNetworkReachability.h"
#include "engine/device/SystemUrlOpener.h"
#include "engine/physics2d/Physics2DModule.h"
#include "engine/reflect/Registry.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/AdSimulatorSettings.h"
#include "engine/services/AdsModule.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiTypes.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Kept in the world's Statics, so each world is set up once however often InstallEngine is called
// on it.
struct EngineInstalled {
  bool done = false;
};

// One loader object plays three parts: it is installed as itself, answers as ResourceKinds, which
// MakeAdSimulator asks for, and is the world's scene source.
void InstallContent(World& world, const EngineConfig& config) {
  auto& loader = world.Install<ContentLoader>(std::make_unique<ContentLoader>(world, config.contentRoot));
  world.InstallAs<ResourceKinds, ContentLoader>();
  world.SetSceneSource(&loader);
  world.Install<SceneList>(std::make_unique<SceneList>(config.scenes));
}

void InstallTweens(World& world) {
  world.Install<TweenEngine>(std::make_unique<TweenEngine>()).SetFrameClock(&world.time().frameCount);
  // Looked up each frame, so a tween engine installed later (a test's own) is the one that runs.
  world.AddPhaseHook(FramePhase::Tweens, [&world] {
    if (auto* tweens = world.TryGet<TweenEngine>()) {
      // The engine found here may not be the one InstallTweens made, so it is given the world's
      // frame counter before each update.
      tweens->SetFrameClock(&world.time().frameCount);
      tweens->Update(world.time().deltaTime, world.time().unscaledDeltaTime);
    }
  });
}

// The data folder, made when missing and emptied for a fresh run; empty when there is none
// or it cannot be made (the game goes on; only keeping progress is lost).
fs::path UsableDataFolder(World& world, const EngineConfig& config) {
  if (config.dataFolder.empty()) return {};
  std::string why;
  if (!EnsureFolder(config.dataFolder, why)) {
    world.log().LogError(config.dataFolder.string() + ": " + why + "; progress will not be kept after this run");
    return {};
  }
  if (config.freshData) {
    std::error_code ec;
    // Two databases by four suffixes make eight paths, such as settings.db and settings.db-wal.
    // SQLite's side files must go with their database, or a leftover log or journal could be taken
    // for part of the new one. Files that are not there are no error.
    for (const char* db : {"settings.db", kAnalyticsOutboxFile})
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(config.dataFolder / (db + std::string(suffix)), ec);
    fs::remove(config.dataFolder / kPermissionsFile, ec);
  }
  return config.dataFolder;
}

std::unique_ptr<SettingsStore> OpenSettingsStore(World& world, const fs::path& data) {
  if (data.empty()) return std::make_unique<MemorySettingsStore>();
  // The callback holds a plain pointer to the world's log, so it is good only as long as that log
  // lives.
  DebugLog* log = &world.log();
  return SqliteSettingsStore::Open(data / "settings.db", [log](const std::string& message) { log->LogError(message); });
}

// Null means no reachability service: InstallDeviceServices then installs none, and the ad
// simulator gets no online check.
std::unique_ptr<NetworkReachability> MakeReachability(const EngineConfig& config) {
  switch (config.reachability) {
    case EngineConfig::ReachabilityBackend::None:
      return nullptr;
    case EngineConfig::ReachabilityBackend::Fixed:
      return std::make_unique<FixedNetworkReachability>(config.fixedReachability);
    case EngineConfig::ReachabilityBackend::System:
      return std::make_unique<SystemNetworkReachability>();
  }
  return nullptr;
}

// The content's simulator settings, then the configured ones.
std::unique_ptr<AdMediationSimulator> MakeAdSimulator(World& world, const EngineConfig& config,
                                                      NetworkReachability* net) {
  AdSimulatorConfig ads;
  if (world.Get<ResourceKinds>().HasFile(AdSimulatorSettings::kPath)) {
    if (auto* settings = world.LoadAsset<AdSimulatorSettings>(AdSimulatorSettings::kPath)) {
      std::vector<std::string> warnings;
      settings->ApplyTo(ads, warnings);
      for (const auto& w : warnings) world.log().LogWarning(w);
    }
  }
  std::string error;
  // The options are dereferenced unchecked, so callers must test config.adSimulator first, as
  // InstallDeviceServices does. A bad option is logged and the simulator is still built.
  if (!ads.ApplyOptions(*config.adSimulator, error)) world.log().LogError("ad simulator settings: " + error);
  auto sim = std::make_unique<AdMediationSimulator>(world, ads, config.adSeed);
  if (net)
    sim->SetOnlineCheck([net] {
      // A check that throws counts as offline, so no exception reaches the simulator.
      try {
        return net->internetReachability() != Reachability::NotReachable;
      } catch (...) {
        return false;
      }
    });
  return sim;
}

}  // namespace

// InstallEngine runs this on every call, ahead of its per-world check, so the core types go
// through Once under a key.
void RegisterEngineTypes() {
  Registry::Get().Once("engine.core", RegisterCoreTypes);
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterSkeletonTypes();
  RegisterPhysics2DTypes();
  RegisterAdsTypes();
}

namespace {

// The store, analytics and the URL opener; `data` is the usable data folder or empty.
void InstallPlatformServices(World& world, const EngineConfig& config, const fs::path& data) {
  world.Install<SettingsStore>(OpenSettingsStore(world, data));

  DebugLog* log = &world.log();
  auto report = [log](const std::string& message) { log->LogError(message); };
  // The outbox needs a file, so without a usable folder even a config that asks for it gets the
  // recording analytics.
  if (config.analytics == EngineConfig::AnalyticsBackend::Outbox && !data.empty())
    world.Install<Analytics>(OutboxAnalytics::Open(data / kAnalyticsOutboxFile, log, report));
  else
    world.Install<Analytics>(std::make_unique<RecordingAnalytics>(log));

  if (config.window)
    world.Install<UrlOpener>(std::make_unique<SystemUrlOpener>());
  else
    world.Install<UrlOpener>(std::make_unique<RecordingUrlOpener>());
}

// Reachability, ads and the notification permission, once every module is in.
void InstallDeviceServices(World& world, const EngineConfig& config, const fs::path& data) {
  DebugLog* log = &world.log();
  auto report = [log](const std::string& message) { log->LogError(message); };
  NetworkReachability* net = nullptr;
  // Comes before the ads because the simulator's online check captures this pointer; the world
  // owns the object behind it.
  if (auto made = MakeReachability(config)) net = &world.Install<NetworkReachability>(std::move(made));
  if (config.adSimulator) world.Install<AdMediation>(MakeAdSimulator(world, config, net));
  if (config.notificationPermission)
    world.Install<NotificationPermission>(std::make_unique<DesktopNotificationPermission>(
        world, std::make_unique<PermissionStore>(data.empty() ? fs::path() : data / kPermissionsFile, report)));
}

}  // namespace

void InstallEngine(World& world, const EngineConfig& config) {
  RegisterEngineTypes();
  auto& state = world.Statics<EngineInstalled>();
  if (state.done) return;
  // Set before the installs, so a call made from within one of them returns at once.
  state.done = true;
  // The loader first: the modules after it register their resource kinds with it.
  InstallContent(world, config);
  InstallTweens(world);
  // A fresh run deletes the old databases here, which has to happen before the next step opens
  // them.
  const fs::path data = UsableDataFolder(world, config);
  InstallPlatformServices(world, config, data);
  InstallUi(world);
  InstallAudio(world);
  InstallSkeleton(world);
  InstallPhysics2D(world);
  InstallDeviceServices(world, config, data);
}

}  // namespace engine
