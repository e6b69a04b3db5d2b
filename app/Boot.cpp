#include "app/Boot.h"

#include <filesystem>

#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentWatcher.h"
#include "engine/content/SceneList.h"
#include "engine/device/Screen.h"
#include "engine/device/DesktopNotificationPermission.h"
#include "engine/device/NetworkReachability.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/SystemNetworkReachability.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/AdSimulatorSettings.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/store/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/Startup.h"
#include "game/Utility/Logger/GameLogger.h"

namespace fs = std::filesystem;

namespace app {

std::string ResolveContentDir(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("RIDDLESTAGE_CONTENT"); env && *env) return env;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the binary (the build), two folders up (build/bin), or installed (PREFIX/bin,
    // PREFIX/share/riddlestage/content).
    for (fs::path p : {exe.parent_path() / "content", exe.parent_path().parent_path().parent_path() / "content",
                       exe.parent_path().parent_path() / "share" / "riddlestage" / "content"})
      if (fs::is_directory(p, ec)) return p.string();
  }
  return "content";
}

bool LoadProject(const std::string& contentDir, Project& out, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(contentDir, ec)) {
    error = contentDir + ": content folder not found";
    return false;
  }
  engine::ContentErrors errors;
  if (engine::ContentLoader::ReadProject(contentDir, out, errors)) return true;
  for (auto& e : errors) error += (error.empty() ? "" : "\n") + (fs::path(contentDir) / e.ToString()).string();
  return false;
}

bool PrepareContent(const Options& options, std::string& contentDir, Project& project, std::string& error) {
  contentDir = ResolveContentDir(options.contentDir);
  return LoadProject(contentDir, project, error);
}

void RegisterAllTypes() {
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
}

std::unique_ptr<engine::World> MakeWorld(const std::string& contentDir, const Project& project, unsigned seed,
                                         std::unique_ptr<engine::Clock> clock) {
  RegisterAllTypes();
  engine::World::Options o;
  o.clock = std::move(clock);
  o.seed = seed;
  o.screenSize = project.screenSize;
  auto world = std::make_unique<engine::World>(std::move(o));
  engine::EngineConfig config;
  config.contentRoot = contentDir;
  engine::InstallEngine(*world, config);
  world->Install<engine::SceneList>(std::make_unique<engine::SceneList>(project.scenes));
  return world;
}

bool ApplyScreenOptions(engine::World& world, const Options& options, std::string& error) {
  engine::Screen& screen = engine::Screen::Of(world);
  if (options.screen)
    screen.SetResolution({static_cast<float>(options.screen->width), static_cast<float>(options.screen->height)});
  if (options.dpi) screen.SetDpi(*options.dpi);
  if (options.safeArea) {
    const engine::Vector2 r = screen.resolution();
    if (!SafeAreaFits(*options.safeArea, r.x, r.y, error)) return false;
    const Options::SafeArea& a = *options.safeArea;
    screen.SetSafeArea({a.x, a.y, a.width, a.height});
  }
  return true;
}

// Analytics, ads, reachability and the permission service; `data` is empty when the
// data folder cannot be used, and then nothing is kept after the run.
static void InstallDeviceServices(engine::World& world, const Options& options, const fs::path& data) {
  auto* log = &world.log();
  auto report = [log](const std::string& message) { log->LogError(message); };
  if (data.empty())
    world.Install<engine::Analytics>(std::make_unique<engine::RecordingAnalytics>(log));
  else
    world.Install<engine::Analytics>(engine::OutboxAnalytics::Open(data / kEventsFile, log, report));

  engine::NetworkReachability* net;
  if (options.offline)
    net = &world.Install<engine::NetworkReachability>(
        std::make_unique<engine::FixedNetworkReachability>(engine::Reachability::NotReachable));
  else
    net = &world.Install<engine::NetworkReachability>(std::make_unique<engine::SystemNetworkReachability>());

  engine::AdSimulatorConfig config;
  const fs::path settingsFile = world.Get<engine::ContentLoader>().root() / engine::AdSimulatorSettings::kPath;
  std::error_code ec;
  if (fs::exists(settingsFile, ec)) {
    if (auto* settings = world.LoadAsset<engine::AdSimulatorSettings>(engine::AdSimulatorSettings::kPath)) {
      std::vector<std::string> warnings;
      settings->ApplyTo(config, warnings);
      for (const auto& w : warnings) log->LogWarning(w);
    }
  }
  std::string error;
  config.ApplyOptions(options.ads, error);  // checked when the command line was read
  auto ads = std::make_unique<engine::AdMediationSimulator>(world, config, options.seed);
  ads->SetOnlineCheck([net] {
    try {
      return net->internetReachability() != engine::Reachability::NotReachable;
    } catch (...) {
      return false;
    }
  });
  world.Install<engine::AdMediation>(std::move(ads));

  world.Install<engine::NotificationPermission>(std::make_unique<engine::DesktopNotificationPermission>(
      world, std::make_unique<engine::PermissionStore>(data.empty() ? fs::path() : data / kPermissionsFile, report)));
}

bool StartGame(engine::World& world, const Options& options, const Project& project, bool window,
               std::string& error) {
  if (!ApplyScreenOptions(world, options, error)) return false;
  world.log().SetEcho(options.echoLog);
  if (!options.logFile.empty() && !world.log().OpenFile(options.logFile)) {
    error = options.logFile + ": cannot open the log file";
    return false;
  }
  GameLogger::SetEnabled(options.devLog);

  const fs::path data = options.dataDir.empty() ? engine::DefaultDataFolder() : fs::path(options.dataDir);
  if (options.freshData) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove((data / kEventsFile).string() + suffix, ec);
    fs::remove(data / kPermissionsFile, ec);
  }
  engine::EngineConfig config;
  config.window = window;
  config.dataFolder = data;
  config.freshData = options.freshData;
  engine::InstallPlatformServices(world, config);
  std::error_code ec;
  InstallDeviceServices(world, options, fs::is_directory(data, ec) ? data : fs::path());

  // Before the first scene, so what it brings to life finds the watch to listen to.
  if (options.watch)
    world.Install<engine::ContentWatcher>(
        std::make_unique<engine::ContentWatcher>(world, world.Get<engine::ContentLoader>()));

  const std::string scene = options.scene.empty() ? project.firstScene : options.scene;
  if (!world.LoadSceneNow(scene)) {
    error = "cannot start: the first scene \"" + scene + "\" did not load (errors above)";
    return false;
  }
  game::RunStartupHooks(world);
  // Canvases placed themselves as they came to life, some before their scalers did; a
  // script's first tap must find the layout the first frame will show.
  engine::Canvas::PlaceAll(world);
  return true;
}

}  // namespace app
