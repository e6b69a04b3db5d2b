#pragma once
// Builds a World for the game: types, services, content, first scene, start-up hooks.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/EngineModules.h"
#include "engine/content/Project.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace app {

using Project = engine::Project;

// What the game keeps in the data folder besides settings.db.
inline constexpr const char* kEventsFile = engine::kAnalyticsOutboxFile;
inline constexpr const char* kPermissionsFile = engine::kPermissionsFile;

std::string ResolveContentDir(const std::string& given);
bool LoadProject(const std::string& contentDir, Project& out, std::string& error);
// The content folder the options name (or the shipped one) and its Project.json.
bool PrepareContent(const Options& options, std::string& contentDir, Project& project, std::string& error);
// Registers every engine and game type (once per process).
void RegisterAllTypes();
// The backends the options choose: the data folder's store and analytics outbox, the
// machine's reachability (none reachable with --offline), the ad simulator with --ads, the
// notification permission with its store; URLs open in the system's browser in a window.
engine::EngineConfig BackendsFor(const Options& options, bool window);
// A world over the content with every engine module installed and the in-memory
// backends, as `check` reads content; no scene yet.
std::unique_ptr<engine::World> MakeWorld(const std::string& contentDir, const Project& project, unsigned seed,
                                         std::unique_ptr<engine::Clock> clock);
// The world a game runs in: its log as the options say, then every module and the
// backends they choose, each installed once; no scene yet. Null when the log file cannot
// be opened (`error` says so).
std::unique_ptr<engine::World> MakeGameWorld(const std::string& contentDir, const Project& project,
                                             const Options& options, bool window, std::unique_ptr<engine::Clock> clock,
                                             std::string& error);
// --screen, --dpi and --safe-area on the world's screen; false when the safe area does
// not fit the screen.
bool ApplyScreenOptions(engine::World& world, const Options& options, std::string& error);
// --safe-area against the screen the game starts on (--screen, else the project's size):
// a wrong command line, found before anything starts.
bool SafeAreaFitsStartScreen(const Options& options, const Project& project, std::string& error);
// The screen the options name, the content watch, the first scene and the start-up hooks.
bool StartGame(engine::World& world, const Options& options, const Project& project, std::string& error);

// Once the window shows its first frame: says so with --first-present ("first present
// WxH", the window in pixels, flushed), then starts the sound (opening the audio device
// and its libraries need not hold the first frame back).
void AfterFirstPresent(engine::World& world, const Options& options, engine::Vector2 windowPixels);

}  // namespace app
