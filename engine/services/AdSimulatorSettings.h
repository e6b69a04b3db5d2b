#pragma once
// The simulator's settings as a designer authors them (content/Ads/MediationSimulator.json);
// the command line's --ads overrides them.

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/services/AdSimulatorConfig.h"

namespace engine {

class Registry;

class AdSimulatorSettings : public Asset {
 public:
  static constexpr const char* kPath = "Ads/MediationSimulator.json";
  static void Register(Registry& r);

  // Copies the authored values into `config`; shares outside 0..1 and negative times
  // are clamped, and each clamp is described in `warnings`.
  void ApplyTo(AdSimulatorConfig& config, std::vector<std::string>& warnings) const;

  double fill = 1.0;
  double latency = 0.5;
  double fail = 0.0;
  double revenue = 0.002;
  std::vector<std::string> networks;  // empty: the simulator's own list
  double rewardedCloseDelay = 5.0;
  double interstitialCloseDelay = 0.0;
  double bannerRefresh = 30.0;
};

}  // namespace engine
