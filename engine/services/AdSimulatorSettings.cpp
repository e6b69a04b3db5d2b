/*
 * Carries authored simulator settings into the running config, with one table of ranges behind
 * both the strict check and the forgiving copy. The check reports each value outside its range as
 * an error, while ApplyTo clamps it, adds a warning and goes on. A new numeric setting needs a row
 * in the table as well as a registered field, or it is neither checked nor copied.
 */
#include "engine/services/AdSimulatorSettings.h"

#include <algorithm>

#include "engine/core/TextFormat.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {
constexpr double kLongest = 3600.0;
// The range each authored value is used within.
struct Bounds {
  // Also the field name in error and warning texts, so it has to match the name given in Register.
  const char* name;
  double AdSimulatorSettings::*value;
  double AdSimulatorConfig::*config;
  double lo, hi;
};
constexpr Bounds kBounds[] = {
    {"fill", &AdSimulatorSettings::fill, &AdSimulatorConfig::fill, 0, 1},
    {"fail", &AdSimulatorSettings::fail, &AdSimulatorConfig::fail, 0, 1},
    {"latency", &AdSimulatorSettings::latency, &AdSimulatorConfig::latency, 0, kLongest},
    {"revenue", &AdSimulatorSettings::revenue, &AdSimulatorConfig::revenue, 0, 1e6},
    {"rewardedCloseDelay", &AdSimulatorSettings::rewardedCloseDelay, &AdSimulatorConfig::rewardedCloseDelay, 0,
     kLongest},
    {"interstitialCloseDelay", &AdSimulatorSettings::interstitialCloseDelay, &AdSimulatorConfig::interstitialCloseDelay,
     0, kLongest},
    {"bannerRefresh", &AdSimulatorSettings::bannerRefresh, &AdSimulatorConfig::bannerRefresh, 1, kLongest},
};
std::string Range(const Bounds& b) { return text::FormatDouble(b.lo) + ".." + text::FormatDouble(b.hi); }

// A game clamps and warns, so it still plays; `check` holds the file to what it means.
void CheckAuthored(const AdSimulatorSettings& s, CheckContext& ctx) {
  for (const Bounds& b : kBounds) {
    const double v = s.*b.value;
    // Written as a negated "inside" test so that NaN, which fails every comparison, is reported
    // too.
    if (!(v >= b.lo && v <= b.hi)) ctx.Error(b.name, text::FormatDouble(v) + " is outside " + Range(b));
  }
}
}  // namespace

void AdSimulatorSettings::Register(Registry& r) {
  r.Add<AdSimulatorSettings, Asset>("AdSimulatorSettings")
      .Field("fill", &AdSimulatorSettings::fill)
      .Field("latency", &AdSimulatorSettings::latency)
      .Field("fail", &AdSimulatorSettings::fail)
      .Field("revenue", &AdSimulatorSettings::revenue)
      .Field("networks", &AdSimulatorSettings::networks)
      .Field("rewardedCloseDelay", &AdSimulatorSettings::rewardedCloseDelay)
      .Field("interstitialCloseDelay", &AdSimulatorSettings::interstitialCloseDelay)
      .Field("bannerRefresh", &AdSimulatorSettings::bannerRefresh)
      .Check(&CheckAuthored);
}

void AdSimulatorSettings::ApplyTo(AdSimulatorConfig& config, std::vector<std::string>& warnings) const {
  for (const Bounds& b : kBounds) {
    const double v = this->*b.value;
    // A fill of 1.5 becomes 1 and is warned about; a value within range comes back unchanged and
    // adds no warning.
    const double c = std::clamp(v, b.lo, b.hi);
    if (c != v)
      warnings.push_back(path() + ": /fields/" + b.name + ": " + text::FormatDouble(v) + " is outside " + Range(b) +
                         ", using " + text::FormatDouble(c));
    config.*b.config = c;
  }
  // Blank names are dropped. If none remain, the config keeps the networks it already had, so the
  // list is not emptied from here.
  std::vector<std::string> named;
  for (const auto& n : networks)
    if (!n.empty()) named.push_back(n);
  if (!named.empty()) config.networks = named;
}

}  // namespace engine
