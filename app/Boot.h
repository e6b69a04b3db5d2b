#pragma once
// Builds a World for the game: types, services, content, first scene, start-up hooks.

#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/Clock.h"
#include "engine/content/Project.h"
#include "engine/core/World.h"

namespace app {

using Project = engine::Project;

// What the game keeps in the data folder besides settings.db.
inline constexpr const char* kEventsFile = "events.db";
inline constexpr const char* kPermissionsFile = "permissions.json";

std::string ResolveContentDir(const std::string& given);
bool LoadProject(const std::string& contentDir, Project& out, std::string& error);
// The content folder the options name (or the shipped one) and its Project.json.
bool PrepareContent(const Options& options, std::string& contentDir, Project& project, std::string& error);
// Registers every engine and game type (once per process).
void RegisterAllTypes();
// A world over the content with the engine's extensions installed; no scene yet.
std::unique_ptr<engine::World> MakeWorld(const std::string& contentDir, const Project& project, unsigned seed,
                                         std::unique_ptr<engine::Clock> clock);
// --screen, --dpi and --safe-area on the world's screen; false when the safe area does
// not fit the screen.
bool ApplyScreenOptions(engine::World& world, const Options& options, std::string& error);
// --safe-area against the screen the game starts on (--screen, else the project's size):
// a wrong command line, found before anything starts.
bool SafeAreaFitsStartScreen(const Options& options, const Project& project, std::string& error);
// Services over the data folder, the first scene and the start-up hooks.
bool StartGame(engine::World& world, const Options& options, const Project& project, bool window,
               std::string& error);

}  // namespace app
