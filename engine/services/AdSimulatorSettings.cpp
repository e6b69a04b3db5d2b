/*
 * Makes the ad simulator's authored settings loadable by field name and copies them into a config.
 * Numbers are held to a range, and a value that had to move is reported. The copy overwrites the
 * config's numbers whatever they were, so it has to run before command-line options are applied.
 * The seed is not authored here and stays as it was.
 */
#include "engine/services/AdSimulatorSettings.h"

#include <algorithm>

#include "engine/core/TextFormat.h"
#include "engine/reflect/Registry.h"

namespace engine {

void AdSimulatorSettings::Register(Registry& r) {
  r.Add<AdSimulatorSettings, Asset>("AdSimulatorSettings")
      .Field("fill", &AdSimulatorSettings::fill)
      .Field("latency", &AdSimulatorSettings::latency)
      .Field("fail", &AdSimulatorSettings::fail)
      .Field("revenue", &AdSimulatorSettings::revenue)
      .Field("networks", &AdSimulatorSettings::networks)
      .Field("rewardedCloseDelay", &AdSimulatorSettings::rewardedCloseDelay)
      .Field("interstitialCloseDelay", &AdSimulatorSettings::interstitialCloseDelay)
      .Field("bannerRefresh", &AdSimulatorSettings::bannerRefresh);
}

void AdSimulatorSettings::ApplyTo(AdSimulatorConfig& config, std::vector<std::string>& warnings) const {
  // Moves a value to the nearest bound: a fill of 1.5 becomes 1 and adds a warning naming the
  // asset and the field.
  auto clamp = [&](const char* name, double v, double lo, double hi) {
    const double c = std::clamp(v, lo, hi);
    if (c != v)
      warnings.push_back(path() + ": /fields/" + name + ": " + text::FormatDouble(v) + " is outside " +
                         text::FormatDouble(lo) + ".." + text::FormatDouble(hi) + ", using " + text::FormatDouble(c));
    return c;
  };
  constexpr double kLongest = 3600.0;
  config.fill = clamp("fill", fill, 0, 1);
  config.fail = clamp("fail", fail, 0, 1);
  config.latency = clamp("latency", latency, 0, kLongest);
  config.revenue = clamp("revenue", revenue, 0, 1e6);
  config.rewardedCloseDelay = clamp("rewardedCloseDelay", rewardedCloseDelay, 0, kLongest);
  config.interstitialCloseDelay = clamp("interstitialCloseDelay", interstitialCloseDelay, 0, kLongest);
  // Unlike the delays, which may be 0, a refresh lasts at least one second.
  config.bannerRefresh = clamp("bannerRefresh", bannerRefresh, 1, kLongest);
  // Blank names are dropped; if none remain, the config keeps the list it already had.
  std::vector<std::string> named;
  for (const auto& n : networks)
    if (!n.empty()) named.push_back(n);
  if (!named.empty()) config.networks = named;
}

}  // namespace engine
