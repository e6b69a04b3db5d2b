// The one door for services: a world's backends come from one configuration value, and
// each service is installed once with the backend it names.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/device/DesktopNotificationPermission.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/SystemNetworkReachability.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// False means either that the service is absent or that another backend is installed. Calls to it
// inside EXPECT_TRUE need a second pair of parentheses, because the macro would otherwise split
// its argument at the template's comma.
template <class Made, class Service>
bool Is(World& world) {
  return dynamic_cast<Made*>(world.TryGet<Service>()) != nullptr;
}

// Uses the default configuration, which names no data folder. The last three services then have no
// backend at all, and TryGet returns null for them.
TEST(EngineModules, ATestsWorldKeepsEverythingInMemoryAndHasNoSdks) {
  World world;
  InstallEngine(world);
  EXPECT_TRUE((Is<MemorySettingsStore, SettingsStore>(world)));
  EXPECT_TRUE((Is<RecordingAnalytics, Analytics>(world)));
  EXPECT_TRUE((Is<RecordingUrlOpener, UrlOpener>(world)));
  EXPECT_EQ(world.TryGet<NetworkReachability>(), nullptr);
  EXPECT_EQ(world.TryGet<AdMediation>(), nullptr);
  EXPECT_EQ(world.TryGet<NotificationPermission>(), nullptr);
}

// Installs two worlds from one configuration value that is changed in between, first with a data
// folder that can be made and then with one that cannot.
TEST(EngineModules, TheConfigurationChoosesEachBackend) {
  const fs::path data = testsupport::MakeTempFolder("rs-modules");
  ASSERT_FALSE(data.empty());
  EngineConfig config;
  config.dataFolder = data / "made";  // made when missing
  config.analytics = EngineConfig::AnalyticsBackend::Outbox;
  config.reachability = EngineConfig::ReachabilityBackend::Fixed;
  config.fixedReachability = Reachability::ReachableViaCarrierDataNetwork;
  config.adSimulator = "fill=0.5";
  config.notificationPermission = true;
  {
    World world;
    InstallEngine(world, config);
    EXPECT_TRUE((Is<SqliteSettingsStore, SettingsStore>(world)));
    EXPECT_TRUE((Is<OutboxAnalytics, Analytics>(world)));
    EXPECT_TRUE(fs::exists(data / "made" / kAnalyticsOutboxFile));
    ASSERT_NE(world.TryGet<NetworkReachability>(), nullptr);
    EXPECT_EQ(world.Get<NetworkReachability>().internetReachability(), Reachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE((Is<AdMediationSimulator, AdMediation>(world)));
    EXPECT_TRUE((Is<DesktopNotificationPermission, NotificationPermission>(world)));
    // A default configuration would give a new world RecordingAnalytics, as the test above shows.
    // Finding the outbox still in place proves that the second call did not replace it.
    InstallEngine(world, EngineConfig());  // a world is made once
    EXPECT_TRUE((Is<OutboxAnalytics, Analytics>(world)));
  }
  // Without a usable data folder the outbox falls back to recording, and the run goes on.
  fs::create_directories(data / "file");
  // The path will name a regular file, so no folder can be made there. Settings then fall back to
  // memory and analytics to recording, although the configuration still asks for the outbox.
  config.dataFolder = data / "file" / "x";
  std::ofstream(data / "file" / "x") << "a file where the folder should be";
  config.reachability = EngineConfig::ReachabilityBackend::System;
  World world;
  InstallEngine(world, config);
  EXPECT_TRUE((Is<MemorySettingsStore, SettingsStore>(world)));
  EXPECT_TRUE((Is<RecordingAnalytics, Analytics>(world)));
  EXPECT_TRUE((Is<SystemNetworkReachability, NetworkReachability>(world)));
  // The log line is what tells a run with lost progress from a normal one, since installing
  // reports no failure here.
  EXPECT_TRUE(world.log().Contains("progress will not be kept after this run"));
  testsupport::RemoveFolder(data);
}

}  // namespace
