#pragma once
// The one place that knows every engine module: it registers their types and installs
// their services in a world, headless or real as the command line chooses. A new module
// adds one line to each function here; nothing in the core changes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/NetworkReachability.h"

namespace engine {

class World;

// What a world is made of: its content and the backend of each service, chosen once. The
// defaults suit a test's world: everything in memory, no ad network, no permission prompt.
struct EngineConfig {
  EngineConfig() = default;
  EngineConfig(std::filesystem::path root) : contentRoot(std::move(root)) {}

  std::filesystem::path contentRoot;
  // The build's scenes in order, for loading by index.
  std::vector<std::string> scenes;
  // A real run in a window: the system URL opener instead of the recording one.
  bool window = false;
  // Where progress is kept (settings.db, SQLite), and the outbox and permissions below;
  // empty, or a folder that cannot be made, keeps them in memory for the run.
  std::filesystem::path dataFolder;
  // Starts the run with nothing stored in the data folder.
  bool freshData = false;

  // Analytics events wait in the data folder's outbox (events.db), or are recorded in
  // memory and the log.
  enum class AnalyticsBackend { Recording, Outbox };
  AnalyticsBackend analytics = AnalyticsBackend::Recording;
  // Reachability from the machine's network interfaces, this fixed answer, or no service.
  enum class ReachabilityBackend { None, Fixed, System };
  ReachabilityBackend reachability = ReachabilityBackend::None;
  Reachability fixedReachability = Reachability::NotReachable;
  // The ad mediation simulator: its content settings (Ads/MediationSimulator.json), then
  // these "key=value,..." settings, seeded by `adSeed` unless they name a seed. Unset: no
  // ad network.
  std::optional<std::string> adSimulator;
  uint32_t adSeed = 0;
  // The notification permission service, its answers kept in the data folder
  // (permissions.json) when there is one.
  bool notificationPermission = false;
};

// What the data folder holds besides settings.db.
inline constexpr const char* kAnalyticsOutboxFile = "events.db";
inline constexpr const char* kPermissionsFile = "permissions.json";

// Registers the engine's own types (objects, transforms, UI, audio, skeletons). Idempotent.
void RegisterEngineTypes();
// Installs every engine module and service on a world, each once, with the backends
// `config` chooses: the content loader as its scene source and resource kinds, the scene
// list, the tween engine, the settings store, analytics, URL opener, reachability, ads,
// notification permission, UI input and layout, audio, skeletons, physics. A second call
// on the same world does nothing.
void InstallEngine(World& world, const EngineConfig& config = {});

}  // namespace engine
