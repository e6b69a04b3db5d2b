/*
 * Finds the content folder, builds a World over it and brings that world to its first scene.
 * PrepareContent settles the folder and reads the project, whose screen size and scene list then
 * go into the world. MakeWorld and MakeGameWorld share NewWorld and differ in the backends and in
 * a hook that runs before the engine modules go in. StartGame needs a world that already has its
 * modules, because it asks for the Screen and the ContentLoader. Failures come back as false or
 * null with a text in `error`, and printing that text is left to the caller.
 */
#include "app/Boot.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/EngineModules.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/TextFormat.h"
#include "engine/device/Screen.h"
#include "engine/store/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/Startup.h"
#include "game/Utility/Logger/GameLogger.h"

namespace fs = std::filesystem;

namespace app {

// The first source that answers wins: the given folder, then a non-empty RIDDLESTAGE_CONTENT, then
// the places around the binary. The first two are returned without a look at the disk, so a wrong
// name shows up later, in LoadProject. For /work/build/bin/riddlestage the search tries
// /work/build/bin/content, /work/content and /work/build/share/riddlestage/content.
std::string ResolveContentDir(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("RIDDLESTAGE_CONTENT"); env && *env) return env;
  std::error_code ec;
  // The error_code overload does not throw: where /proc/self/exe cannot be read, the search is
  // skipped and "content" under the working directory is the answer.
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
  // One read can report several errors. They are appended to `error` a line each, with the content
  // folder in front, so `error` should arrive empty: text already in it stays ahead of them.
  engine::ContentErrors errors;
  if (engine::ContentLoader::ReadProject(contentDir, out, errors)) return true;
  for (auto& e : errors)
    error += (error.empty() ? "" : "\n") + engine::text::Printable((fs::path(contentDir) / e.ToString()).string());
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

namespace {

// Takes over the clock even when it then returns null. Null comes only from `beforeServices`, so
// MakeWorld, which passes none, does not return it.
std::unique_ptr<engine::World> NewWorld(engine::EngineConfig config, const std::string& contentDir,
                                        const Project& project, unsigned seed, std::unique_ptr<engine::Clock> clock,
                                        const std::function<bool(engine::World&)>& beforeServices = {}) {
  RegisterAllTypes();
  engine::World::Options o;
  o.clock = std::move(clock);
  o.seed = seed;
  o.screenSize = project.screenSize;
  auto world = std::make_unique<engine::World>(std::move(o));
  // Runs while the world has no modules yet; a refusal here drops the world before InstallEngine
  // has opened anything for it.
  if (beforeServices && !beforeServices(*world)) return nullptr;
  // The content root and the scene list are filled in here for both kinds of world, so BackendsFor
  // leaves them alone.
  config.contentRoot = contentDir;
  config.scenes = project.scenes;
  engine::InstallEngine(*world, config);
  return world;
}

}  // namespace

engine::EngineConfig BackendsFor(const Options& options, bool window) {
  engine::EngineConfig config;
  config.window = window;
  config.dataFolder = options.dataDir.empty() ? engine::DefaultDataFolder() : fs::path(options.dataDir);
  config.freshData = options.freshData;
  config.analytics = engine::EngineConfig::AnalyticsBackend::Outbox;
  config.reachability = options.offline ? engine::EngineConfig::ReachabilityBackend::Fixed
                                        : engine::EngineConfig::ReachabilityBackend::System;
  config.fixedReachability = engine::Reachability::NotReachable;
  config.adSimulator = options.ads;
  // The same --seed feeds the world's random generator and the ad simulator, so one number repeats
  // both.
  config.adSeed = options.seed;
  config.notificationPermission = true;
  return config;
}

std::unique_ptr<engine::World> MakeWorld(const std::string& contentDir, const Project& project, unsigned seed,
                                         std::unique_ptr<engine::Clock> clock) {
  return NewWorld({}, contentDir, project, seed, std::move(clock));
}

std::unique_ptr<engine::World> MakeGameWorld(const std::string& contentDir, const Project& project,
                                             const Options& options, bool window, std::unique_ptr<engine::Clock> clock,
                                             std::string& error) {
  // The log first, so what opening the data folder reports reaches its file.
  return NewWorld(BackendsFor(options, window), contentDir, project, options.seed, std::move(clock),
                  [&](engine::World& world) {
                    // The lambda captures by reference, which holds because NewWorld calls it
                    // before returning. GameLogger's switch is static: it counts for the whole
                    // process, not for this world alone.
                    world.log().SetEcho(options.echoLog);
                    if (!options.logFile.empty() && !world.log().OpenFile(options.logFile)) {
                      error = options.logFile + ": cannot open the log file";
                      return false;
                    }
                    GameLogger::SetEnabled(options.devLog);
                    return true;
                  });
}

// Makes the same test as ApplyScreenOptions but needs no world, only the options and the project,
// so it can run as soon as Project.json is read.
bool SafeAreaFitsStartScreen(const Options& options, const Project& project, std::string& error) {
  if (!options.safeArea) return true;
  const engine::Vector2 screen = options.screen ? engine::Vector2{static_cast<float>(options.screen->width),
                                                                  static_cast<float>(options.screen->height)}
                                                : project.screenSize;
  return SafeAreaFits(*options.safeArea, screen.x, screen.y, error);
}

bool ApplyScreenOptions(engine::World& world, const Options& options, std::string& error) {
  // The resolution goes in first because the safe area is measured against what the screen then
  // holds, be it --screen or the size the world was made with. On false, the resolution and dpi
  // stay changed.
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

bool StartGame(engine::World& world, const Options& options, const Project& project, std::string& error) {
  if (!ApplyScreenOptions(world, options, error)) return false;

  // Before the first scene, so what it brings to life finds the watch to listen to.
  if (options.watch)
    world.Install<engine::ContentWatcher>(
        std::make_unique<engine::ContentWatcher>(world, world.Get<engine::ContentLoader>()));

  // --scene replaces the project's first scene for this run.
  const std::string scene = options.scene.empty() ? project.firstScene : options.scene;
  if (!world.LoadSceneNow(scene)) {
    error = "cannot start: the first scene \"" + scene + "\" did not load (errors above)";
    return false;
  }
  // The hooks come after the load, so they find the first scene in place and do not run when it
  // failed.
  game::RunStartupHooks(world);
  // Canvases placed themselves as they came to life, some before their scalers did; a
  // script's first tap must find the layout the first frame will show.
  engine::Canvas::PlaceAll(world);
  return true;
}

void AfterFirstPresent(engine::World& world, const Options& options, engine::Vector2 windowPixels) {
  if (options.firstPresent) {
    // lround gives whole pixels, so a width of 1079.6 prints as 1080. Without the flush a reader
    // on a pipe would wait until the buffer filled or the process ended.
    std::printf("first present %ldx%ld\n", std::lround(windowPixels.x), std::lround(windowPixels.y));
    std::fflush(stdout);
  }
  engine::MixerAudioBackend::InstallTakingOver(world);
}

}  // namespace app
