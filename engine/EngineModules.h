#pragma once
// The one place that knows every engine module: it registers their types and installs
// their services in a world, headless or real as the command line chooses. A new module
// adds one line to each function here; nothing in the core changes.

#include <filesystem>

namespace engine {

class World;

struct EngineConfig {
  EngineConfig() = default;
  EngineConfig(std::filesystem::path root) : contentRoot(std::move(root)) {}

  std::filesystem::path contentRoot;
  // A real run in a window: the system URL opener instead of the recording one.
  bool window = false;
  // Where progress is kept (settings.db, SQLite); empty keeps it in memory for the run.
  std::filesystem::path dataFolder;
  // Starts the run with no stored progress.
  bool freshData = false;
};

// Registers the engine's own types (objects, transforms, UI, audio, skeletons). Idempotent.
void RegisterEngineTypes();
// Installs every engine module on a world: the content loader as its scene source, the
// tween engine, the platform services, UI input and layout, the resource kinds. Modules
// install once per world.
void InstallEngine(World& world, const EngineConfig& config = {});
// The platform services alone (settings store, analytics, URL opener), replacing earlier
// ones: how a run moves from the defaults to the backends its command line names.
void InstallPlatformServices(World& world, const EngineConfig& config);

}  // namespace engine
