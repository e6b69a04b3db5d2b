/*
 * Builds the world the ad tests share: all types registered, a simulated ad network and a
 * recording analytics backend installed, and a progress asset for the manager to read. The world
 * takes ownership of these objects, while the raw pointers let a test script failures and read
 * back what was asked for. Tests usually set up failures, call `MakeManager`, request an ad and
 * then let `ShowAndClose` carry it to its end.
 */
#pragma once
// A world with the ad simulator (answers in the next frame), a recording analytics
// backend and an ad manager built in code, for the ad components' tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/services/Analytics.h"
#include "game/Ads/AdvertisementsManager.h"
#include "game/GameTypes.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

namespace adstest {

struct AdsWorld {
  explicit AdsWorld(double latency = 0) {
    app::RegisterAllTypes();
    engine::InstallEngine(world);
    engine::AdSimulatorConfig config;
    config.latency = latency;
    sim = &static_cast<engine::AdMediationSimulator&>(
        world.Install<engine::AdMediation>(std::make_unique<engine::AdMediationSimulator>(world, config, 11)));
    analytics = &static_cast<engine::RecordingAnalytics&>(
        world.Install<engine::Analytics>(std::make_unique<engine::RecordingAnalytics>(nullptr)));
    progress = static_cast<IntSaveAndLoadSO*>(
        world.AdoptAsset(std::make_unique<IntSaveAndLoadSO>(), "Values/LastLevelIndex.json"));
  }

  // The manager on its own object; after `Start` it has initialised the SDK and loaded.
  AdvertisementsManager* MakeManager(bool start = true) {
    engine::GameObject* go = world.CreateGameObject("AdvertisementsManager");
    manager = go->AddComponent<AdvertisementsManager>();
    // The progress asset is attached before the first frame, so the manager has it when it starts.
    manager->_lastLevelIndex = engine::Ref<IntSaveAndLoadSO>(progress);
    if (start) world.AdvanceSeconds(0.1);
    return manager;
  }

  // Counts lines that equal `line` in full; a longer line that merely contains it does not count.
  int Count(const std::string& line) {
    return static_cast<int>(std::count_if(world.log().lines().begin(), world.log().lines().end(),
                                          [&](const engine::DebugLog::Line& l) { return l.text == line; }));
  }
  int Calls(const std::string& call) const {
    const auto& c = sim->calls();
    return static_cast<int>(std::count(c.begin(), c.end(), call));
  }
  // The caller must have requested the ad already. The first step lets it appear, and the last one
  // delivers the close to the manager's callbacks.
  void ShowAndClose(engine::AdFormat f, bool early = false) {
    world.Step();
    if (early)
      sim->Dismiss();
    else {
      // A normal close waits out the rewarded delay with 0.1 s to spare; `early` leaves before
      // that.
      world.AdvanceSeconds(sim->config().rewardedCloseDelay + 0.1);
      EXPECT_TRUE(sim->Close());
    }
    world.Step();
    (void)f;
  }

  engine::World world;
  engine::AdMediationSimulator* sim = nullptr;
  engine::RecordingAnalytics* analytics = nullptr;
  IntSaveAndLoadSO* progress = nullptr;
  AdvertisementsManager* manager = nullptr;
};

}  // namespace adstest
