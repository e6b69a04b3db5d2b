#pragma once
// The built-in ad mediation backend. It answers loads after the configured latency,
// with an ad (at the fill rate) or a named error (at the failure rate), shows full-screen
// ads as an overlay the player closes, shows the banner as a strip at the bottom, and
// pays the configured revenue per impression under one of its network names.
// Everything it decides comes from its own seeded generator and the world's clock, so a
// run repeats exactly. Tests script it directly: forced failures, closing, clicking, and
// the log of every call the game made.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/services/AdBannerView.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdSimulatorConfig.h"

namespace engine {

class World;

class AdMediationSimulator : public AdMediation {
 public:
  // `fallbackSeed` is used when the config names no seed.
  AdMediationSimulator(World& world, AdSimulatorConfig config, uint32_t fallbackSeed);
  ~AdMediationSimulator() override;
  AdMediationSimulator(const AdMediationSimulator&) = delete;
  AdMediationSimulator& operator=(const AdMediationSimulator&) = delete;

  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void Load(AdFormat format, const std::string& adUnitId) override;
  bool IsReady(AdFormat format, const std::string& adUnitId) const override;
  void Show(AdFormat format, const std::string& adUnitId) override;
  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // Answers what is due and delivers the queued events; the world's frame calls it.
  void Tick();

  // --- scripting (tests, player scripts)
  AdSimulatorConfig& config() { return config_; }
  // Loads fail with NoNetwork while this says offline.
  void SetOnlineCheck(std::function<bool()> online) { online_ = std::move(online); }
  // The next `count` loads of a format fail with `code`, before any random draw.
  void FailNextLoads(AdFormat format, AdErrorCode code, int count = 1);
  // The next show of a ready ad of this format fails to display with `code`.
  void FailNextShow(AdFormat format, AdErrorCode code);
  bool IsShowing() const { return showing_.has_value(); }
  std::optional<AdFormat> showingFormat() const;
  // Whether the close button is up.
  bool CanClose() const;
  // The close button: false when nothing is shown or it may not be closed yet.
  bool Close();
  // Leaves the ad at once, close button or not (a rewarded video left early earns nothing).
  bool Dismiss();
  // A tap on the shown ad's creative.
  bool ClickAd();
  bool IsBannerVisible(const std::string& adUnitId) const;
  // Every call the game made, in order ("Load REWARDED unit", "Show INTER unit", ...).
  const std::vector<std::string>& calls() const { return calls_; }
  size_t Impressions(AdFormat format) const { return impressions_[static_cast<int>(format)]; }

 private:
  struct Slot {
    enum class State { Empty, Loading, Ready } state = State::Empty;
    AdInfo info;
  };
  struct Showing {
    AdFormat format;
    std::string unit;
    AdInfo info;
    double shownAt;
    std::unique_ptr<AdOverlay> overlay;
  };
  struct Banner {
    std::unique_ptr<AdBannerView> view;
    bool visible = false;
    bool loading = false;
    bool paidForAd = false;  // the loaded ad's impression has been paid
    std::optional<AdInfo> ad;
    int refreshGeneration = 0;
  };
  // A timer is a slot kept for reuse (its unit's text keeps its room), so the banner's
  // refreshes arm timers without allocating.
  struct Timer {
    enum class Kind { Initialize, AnswerLoad, LoadBanner, RefreshBanner } kind = Kind::Initialize;
    bool armed = false;
    double due = 0;
    uint64_t seq = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    int generation = 0;  // RefreshBanner: the schedule it belongs to
  };
  // An event waiting for the frame's delivery; kept for reuse like the timers.
  struct Delivery {
    enum class Kind {
      Initialized,
      LoadFailed,
      DisplayFailed,
      Shown,
      Closed,
      Clicked,
      RevenuePaid
    } kind = Kind::Initialized;
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdInfo info;
    AdErrorCode code = AdErrorCode::Unspecified;
    bool earned = false;  // Closed: a rewarded video was watched to the close button
  };
  struct DeliveryList {
    std::vector<Delivery> items;  // the first `count` are queued; the rest keep their room
    size_t count = 0;
  };

  double Now() const;
  Timer& After(double seconds, Timer::Kind kind, AdFormat format = AdFormat::Interstitial,
               const std::string& unit = {});
  void Run(const Timer& timer);
  Delivery& Queue(Delivery::Kind kind, AdFormat format = AdFormat::Interstitial, const std::string& unit = {});
  void Deliver(const Delivery& d);
  void Record(const std::string& what, AdFormat format, const std::string& unit);
  // The outcome of one load: an ad, or the reason there is none.
  bool DrawLoad(AdFormat format, const std::string& unit, AdInfo& info, AdError& error);
  void AnswerLoad(AdFormat format, const std::string& unit);
  void AnswerBannerLoad(const std::string& unit);
  void Finish(bool earned);
  void LoadBanner(const std::string& unit);
  void PayBanner(const std::string& unit);
  void ScheduleBannerRefresh(const std::string& unit);
  double CloseDelay(AdFormat format) const;
  // Room for the longest network name, so that copying an ad's details in place stays
  // within the room the copy has.
  void KeepRoom(AdInfo& info) const;

  World& world_;
  AdSimulatorConfig config_;
  std::mt19937 rng_;
  std::function<bool()> online_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::map<std::pair<int, std::string>, Slot> slots_;
  std::map<std::string, Banner> banners_;
  std::optional<Showing> showing_;
  std::map<int, std::deque<AdErrorCode>> forcedLoadFailures_;
  std::map<int, std::deque<AdErrorCode>> forcedShowFailures_;
  std::deque<Timer> timers_;  // a deque: a running timer stays put while others are armed
  std::vector<size_t> dueTimers_;
  uint64_t timerSeq_ = 0;
  DeliveryList deliveries_[2];  // one filling while the other is delivered
  int filling_ = 0;
  AdInfo drawn_;  // the ad a load draws, before it goes where it belongs
  std::vector<std::string> calls_;
  size_t impressions_[4] = {0, 0, 0, 0};
  std::shared_ptr<AdMediationSimulator*> self_;  // frame hooks and buttons reach us through this
};

}  // namespace engine
