#pragma once
// How the built-in mediation simulator behaves: fill rate, load latency, failure rate,
// revenue per impression, the networks it pretends to mediate, and its seed. Read from
// the content's settings asset, then from the command line
// (`--ads fill=1.0,latency=0.5,fail=0.0,revenue=0.002,seed=N`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AdSimulatorConfig {
  double fill = 1.0;             // share of loads that come back with an ad, 0..1
  double latency = 0.5;          // seconds from a request (load, initialise) to its answer
  double fail = 0.0;             // share of loads and displays that fail with an error, 0..1
  double revenue = 0.002;        // USD paid per impression
  std::optional<uint32_t> seed;  // unset: the game's seed
  std::vector<std::string> networks{"AppLovin", "Google AdMob", "Unity Ads", "Meta Audience Network"};
  double rewardedCloseDelay = 5.0;      // seconds before a rewarded video can be closed
  double interstitialCloseDelay = 0.0;  // the same for interstitials and app-open ads
  double bannerRefresh = 30.0;          // seconds a shown banner keeps one ad

  // Applies "key=value,key=value". False with a message naming the bad part; the
  // config is unchanged then.
  bool ApplyOptions(std::string_view text, std::string& error);
};

}  // namespace engine
