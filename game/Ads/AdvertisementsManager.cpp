/*
 * Runs the game's ads as a chain of SDK events. Start picks the unit ids, subscribes to the SDK's
 * initialized event and starts it; that event then attaches the handlers for each format and
 * requests the first loads. The handlers log, request the next ad, retry failed loads after a
 * delay and run the callbacks that the Show methods stored. Interstitials also pass a cooldown
 * flag, set when one closes and cleared by a delayed call. Delayed steps go through Invoke by
 * method name, so they depend on the names given in Register, and the subscriptions collect in one
 * list that OnDestroy empties.
 */
#include "game/Ads/AdvertisementsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/services/Analytics.h"

using engine::AdError;
using engine::AdFormat;
using engine::AdInfo;

namespace {
// Caps the exponent, not the number of tries: after the sixth failure in a row, retries go on
// every 64 seconds.
constexpr int kLongestBackoffExponent = 6;  // 2^6 = 64 s between retries at most
constexpr float kAppOpenReloadDelay = 1.0f;
}  // namespace

void AdvertisementsManager::CooldownInterstitialData::Describe(engine::RecordBuilder<CooldownInterstitialData>& b) {
  b.Field("name", &CooldownInterstitialData::name)
      .Field("cooldown", &CooldownInterstitialData::cooldown)
      .Field("minLevel", &CooldownInterstitialData::minLevel)
      .Field("maxLevel", &CooldownInterstitialData::maxLevel);
}

void AdvertisementsManager::Register(engine::Registry& r) {
  // The method strings must stay equal to those passed to Invoke further down, such as
  // "LoadInterstitial" and "ActiveWatchInterstitialAds". Renaming only one side compiles but
  // breaks the link between a delayed call and its method.
  r.Add<AdvertisementsManager, engine::Component>("AdvertisementsManager")
      .Field("InterstitialAdUnitIdIOS", &AdvertisementsManager::InterstitialAdUnitIdIOS)
      .Field("RewardedAdUnitIdIOS", &AdvertisementsManager::RewardedAdUnitIdIOS)
      .Field("AppOpenAdUnitIdIOS", &AdvertisementsManager::AppOpenAdUnitIdIOS)
      .Field("BannerAdUnitIdIOS", &AdvertisementsManager::BannerAdUnitIdIOS)
      .Field("InterstitialAdUnitIdANDROID", &AdvertisementsManager::InterstitialAdUnitIdANDROID)
      .Field("RewardedAdUnitIdANDROID", &AdvertisementsManager::RewardedAdUnitIdANDROID)
      .Field("AppOpenAdUnitIdANDROID", &AdvertisementsManager::AppOpenAdUnitIdANDROID)
      .Field("BannerAdUnitIdANDROID", &AdvertisementsManager::BannerAdUnitIdANDROID)
      .Field("_arrCooldownInterstitialDatas", &AdvertisementsManager::_arrCooldownInterstitialDatas)
      .Field("_lastLevelIndex", &AdvertisementsManager::_lastLevelIndex)
      .Method("StartInterstitialAdTimer", &AdvertisementsManager::StartInterstitialAdTimer)
      .Method("ShowAppOpenAd", &AdvertisementsManager::ShowAppOpenAd)
      .Method("VisibleBanner", &AdvertisementsManager::VisibleBanner)
      // Invoked by name after a delay.
      .Method("ActiveWatchInterstitialAds", &AdvertisementsManager::ActiveWatchInterstitialAds)
      .Method("LoadInterstitial", &AdvertisementsManager::LoadInterstitial)
      .Method("LoadRewardedAd", &AdvertisementsManager::LoadRewardedAd)
      .Method("LoadAppOpenAd", &AdvertisementsManager::LoadAppOpenAd);
}

// Looks the service up on each call instead of keeping a pointer, and gives null when the world
// has none. The load and show methods test for that; the Initialize methods and
// MeasureAdRevenueListen do not, so they may run only while the service exists.
engine::AdMediation* AdvertisementsManager::Sdk() const { return world().TryGet<engine::AdMediation>(); }

void AdvertisementsManager::Log(std::string_view line) { world().log().Log(line); }

template <class... Args>
void AdvertisementsManager::Listen(engine::AdEvent<Args...>& event, void (AdvertisementsManager::*handler)(Args...)) {
  // The lambda holds a Ref rather than a bare this, so an event raised after the component is gone
  // finds null and does nothing.
  engine::Ref<AdvertisementsManager> self(this);
  const int token = event.Subscribe([self, handler](Args... args) {
    if (AdvertisementsManager* m = self.Get()) (m->*handler)(args...);
  });
  // The undo step keeps a reference to the event itself, so it may run only while the SDK that
  // owns the event is alive. OnDestroy checks this before running the list.
  unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
}

// --- start-up

void AdvertisementsManager::Start() {
  // Has to come first, because the loads that follow initialization read the unit ids chosen here.
  SetAdUnitId();
  engine::AdMediation* sdk = Sdk();
  if (!sdk) {
    Log("AdvertisementsManager: no ad mediation service; ads are off");
    return;
  }
  // Remembers which service the subscriptions belong to, so that OnDestroy can tell whether it is
  // still the one in the world.
  subscribedSdk_ = sdk;
  engine::Ref<AdvertisementsManager> self(this);
  // Subscribes before calling Initialize, so the event is caught even if the SDK raises it from
  // within that call.
  const int token = sdk->initialized.Subscribe([self] {
    if (AdvertisementsManager* m = self.Get()) m->OnSdkInitialized();
  });
  unsubscribe_.push_back([sdk, token] { sdk->initialized.Unsubscribe(token); });
  sdk->Initialize();
}

void AdvertisementsManager::OnDestroy() {
  // The undo steps point into the SDK's events, so they run only if the world still offers the
  // same service. If it is gone or replaced, they are dropped without being run. The pointer is
  // only compared here, not followed.
  if (subscribedSdk_ && Sdk() == subscribedSdk_)
    for (auto& u : unsubscribe_) u();
  unsubscribe_.clear();
  subscribedSdk_ = nullptr;
}

void AdvertisementsManager::SetAdUnitId() {
  // The desktop build stands in for the Android one.
  InterstitialAdUnitId = InterstitialAdUnitIdANDROID;
  RewardedAdUnitId = RewardedAdUnitIdANDROID;
  AppOpenAdUnitId = AppOpenAdUnitIdANDROID;
  BannerAdUnitId = BannerAdUnitIdANDROID;
}

void AdvertisementsManager::OnSdkInitialized() {
  // Runs from the SDK's own event, which is why the steps below can use Sdk() without a null test.
  // App-open ads get a plain load and no Initialize step, since this class listens to none of
  // their events.
  InitializeInterstitialAds();
  InitializeRewardedAds();
  LoadAppOpenAd();
  InitializeBannerAds();
  MeasureAdRevenueListen();
}

// --- interstitial

void AdvertisementsManager::InitializeInterstitialAds() {
  auto& e = Sdk()->events(AdFormat::Interstitial);
  Listen(e.loaded, &AdvertisementsManager::OnInterstitialLoadedEvent);
  Listen(e.loadFailed, &AdvertisementsManager::OnInterstitialFailedEvent);
  Listen(e.displayFailed, &AdvertisementsManager::InterstitialFailedToDisplayEvent);
  Listen(e.hidden, &AdvertisementsManager::OnInterstitialDismissedEvent);
  Listen(e.revenuePaid, &AdvertisementsManager::OnInterstitialRevenuePaidEvent);
  LoadInterstitial();
}

void AdvertisementsManager::LoadInterstitial() {
  if (engine::AdMediation* sdk = Sdk()) sdk->Load(AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdvertisementsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  Log("Interstitial loaded");
  // Ends the run of failures, so the next failed load waits 2 seconds again instead of carrying on
  // from the old delay.
  interstitialRetryAttempt = 0;
}

void AdvertisementsManager::OnInterstitialFailedEvent(const std::string&, const AdError& errorInfo) {
  ++interstitialRetryAttempt;
  // The counter is raised first, so the first failure waits 2 seconds, the second 4 and the fifth
  // 32. From the sixth on, min holds the exponent at 6 and the wait stays at 64 seconds.
  const double retryDelay = std::pow(2.0, std::min(kLongestBackoffExponent, interstitialRetryAttempt));
  Log(std::string("Interstitial failed to load with error code: ") + engine::AdErrorCodeName(errorInfo.code));
  Invoke("LoadInterstitial", static_cast<float>(retryDelay));
}

void AdvertisementsManager::InterstitialFailedToDisplayEvent(const std::string&, const AdError& errorInfo,
                                                             const AdInfo&) {
  Log(std::string("Interstitial failed to display with error code: ") + engine::AdErrorCodeName(errorInfo.code));
  LoadInterstitial();
}

void AdvertisementsManager::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  // The callback is moved out and the member cleared before the call, so a callback that asks for
  // another interstitial can store a new one without it being overwritten here. The explicit null
  // is needed because a moved-from std::function has an unspecified state.
  if (auto done = std::move(_InterstitialCompletedAction)) {
    _InterstitialCompletedAction = nullptr;
    done();
  }
  // The cooldown counts from the closing of the ad, not from its showing. It is chosen after the
  // callback has run, so a level the callback changes is already taken into account.
  StartInterstitialAdTimer();
  LoadInterstitial();
}

void AdvertisementsManager::OnInterstitialRevenuePaidEvent(const std::string&, const AdInfo&) { LoadInterstitial(); }

float AdvertisementsManager::SearchCooldownInterstitial() const {
  float cooldown = Cooldown_Interstitial_Default;
  if (_arrCooldownInterstitialDatas.empty()) return cooldown;
  // With no level asset assigned, the player counts as level 0, which can still match a row whose
  // minLevel is 0 or less.
  const int level = _lastLevelIndex ? _lastLevelIndex->Variable() : 0;
  // The first matching row wins, so row order matters where ranges overlap. With rows 0..5 at 30
  // seconds and 5..10 at 15 seconds, level 5 gives 30, level 6 gives 15, and level 11 matches
  // neither and gets the default of 20.
  for (const auto& row : _arrCooldownInterstitialDatas)
    if (row.minLevel <= level && level <= row.maxLevel) return row.cooldown;
  return cooldown;
}

void AdvertisementsManager::StartInterstitialAdTimer() {
  // The flag is set at once and cleared by the delayed call, so ShowInterstitial skips ads for the
  // whole wait. It starts out false, so no cooldown applies until this method first runs.
  _isSkipInterstitialAd = true;
  Invoke("ActiveWatchInterstitialAds", SearchCooldownInterstitial());
}

void AdvertisementsManager::ActiveWatchInterstitialAds() { _isSkipInterstitialAd = false; }

void AdvertisementsManager::ShowInterstitial(std::function<void()> completedCallBack) {
  if (_isSkipInterstitialAd) {
    // The callback runs before ShowInterstitial returns and is not stored, so the caller must be
    // ready for it to happen inside its own call. An empty callback is allowed.
    if (completedCallBack) completedCallBack();
    return;
  }
  _InterstitialCompletedAction = std::move(completedCallBack);
  engine::AdMediation* sdk = Sdk();
  if (sdk && sdk->IsReady(AdFormat::Interstitial, InterstitialAdUnitId)) {
    sdk->Show(AdFormat::Interstitial, InterstitialAdUnitId);
    return;
  }
  Log("Ad not ready");
  LoadInterstitial();
}

// --- rewarded

void AdvertisementsManager::InitializeRewardedAds() {
  auto& e = Sdk()->events(AdFormat::Rewarded);
  Listen(e.loaded, &AdvertisementsManager::OnRewardedAdLoadedEvent);
  Listen(e.loadFailed, &AdvertisementsManager::OnRewardedAdFailedEvent);
  Listen(e.displayFailed, &AdvertisementsManager::OnRewardedAdFailedToDisplayEvent);
  Listen(e.displayed, &AdvertisementsManager::OnRewardedAdDisplayedEvent);
  Listen(e.clicked, &AdvertisementsManager::OnRewardedAdClickedEvent);
  Listen(e.hidden, &AdvertisementsManager::OnRewardedAdDismissedEvent);
  Listen(e.receivedReward, &AdvertisementsManager::OnRewardedAdReceivedRewardEvent);
  Listen(e.revenuePaid, &AdvertisementsManager::OnRewardedAdRevenuePaidEvent);
  LoadRewardedAd();
}

void AdvertisementsManager::LoadRewardedAd() {
  Log("LoadRewardedAd");
  if (engine::AdMediation* sdk = Sdk()) sdk->Load(AdFormat::Rewarded, RewardedAdUnitId);
}

void AdvertisementsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad loaded");
  rewardedRetryAttempt = 0;
}

void AdvertisementsManager::OnRewardedAdFailedEvent(const std::string&, const AdError& errorInfo) {
  ++rewardedRetryAttempt;
  // Same delays as for interstitials, but with a counter of its own, so failures of one format do
  // not slow down the other.
  const double retryDelay = std::pow(2.0, std::min(kLongestBackoffExponent, rewardedRetryAttempt));
  Log(std::string("Rewarded ad failed to load with error code: ") + engine::AdErrorCodeName(errorInfo.code));
  Invoke("LoadRewardedAd", static_cast<float>(retryDelay));
}

void AdvertisementsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& errorInfo,
                                                             const AdInfo&) {
  Log(std::string("Rewarded ad failed to display with error code: ") + engine::AdErrorCodeName(errorInfo.code));
  LoadRewardedAd();
  // Moved out and cleared before the call, so a callback that requests another video can store a
  // new failure callback without losing it.
  if (auto failed = std::move(_RewardedFailedAction)) {
    _RewardedFailedAction = nullptr;
    failed();
  }
}

void AdvertisementsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad displayed");
}

void AdvertisementsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) { Log("Rewarded ad clicked"); }

void AdvertisementsManager::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  Log("Rewarded ad dismissed");
  // Once the video has closed, its failure callback no longer applies. It is dropped before the
  // completion callback runs, because that one may start a new request with its own failure
  // callback.
  _RewardedFailedAction = nullptr;
  if (auto done = std::move(_RewardedCompletedAction)) {
    _RewardedCompletedAction = nullptr;
    done();
  }
  LoadRewardedAd();
}

void AdvertisementsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const AdInfo&) {
  // Only logs. Completion hangs on the ad closing, in OnRewardedAdDismissedEvent, and not on this
  // event.
  Log("Rewarded ad received reward");
}

void AdvertisementsManager::OnRewardedAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

void AdvertisementsManager::ShowRewardedAd(std::function<void()> completedCallBack,
                                           std::function<void()> failedCallBack) {
  // Both callbacks are stored before Show, so they are in place even if the SDK raises an event
  // during that call.
  _RewardedCompletedAction = std::move(completedCallBack);
  _RewardedFailedAction = std::move(failedCallBack);
  engine::AdMediation* sdk = Sdk();
  if (sdk && sdk->IsReady(AdFormat::Rewarded, RewardedAdUnitId)) {
    sdk->Show(AdFormat::Rewarded, RewardedAdUnitId);
    return;
  }
  Log("Ad not ready");
  LoadRewardedAd();
  // Nothing will play for this request: the player hears so now, not never.
  if (auto failed = std::move(_RewardedFailedAction)) {
    _RewardedFailedAction = nullptr;
    failed();
  }
}

// --- app open

void AdvertisementsManager::LoadAppOpenAd() {
  if (engine::AdMediation* sdk = Sdk()) sdk->Load(AdFormat::AppOpen, AppOpenAdUnitId);
}

void AdvertisementsManager::ShowAppOpenAd() {
  engine::AdMediation* sdk = Sdk();
  if (sdk && sdk->IsReady(AdFormat::AppOpen, AppOpenAdUnitId)) {
    sdk->Show(AdFormat::AppOpen, AppOpenAdUnitId);
    // No app-open events are listened to here, so the next load is timed from the Show call rather
    // than triggered by the ad closing.
    Invoke("LoadAppOpenAd", kAppOpenReloadDelay);
  } else {
    // An ad that is not ready is not shown later by itself; this only requests a load, and the
    // caller has to ask again.
    LoadAppOpenAd();
  }
}

// --- banner

void AdvertisementsManager::InitializeBannerAds() {
  engine::AdMediation* sdk = Sdk();
  auto& e = sdk->events(AdFormat::Banner);
  Listen(e.loaded, &AdvertisementsManager::OnBannerAdLoadedEvent);
  Listen(e.loadFailed, &AdvertisementsManager::OnBannerAdFailedEvent);
  Listen(e.clicked, &AdvertisementsManager::OnBannerAdClickedEvent);
  Listen(e.revenuePaid, &AdvertisementsManager::OnBannerAdRevenuePaidEvent);
  sdk->CreateBanner(BannerAdUnitId, engine::AdMediation::BannerPosition::BottomCenter);
  sdk->SetBannerBackgroundColor(BannerAdUnitId, engine::Color(1, 1, 1, 0));
  // From here on VisibleBanner talks to the SDK directly. Set after CreateBanner, so the flag
  // means the banner has really been requested from the SDK.
  _isBannerCreated = true;
  // Carries out a wish made earlier. If a screen called VisibleBanner(true) before initialization,
  // the banner appears now; if a later call passed false, it stays unshown, since only the last
  // wish is kept.
  if (_isBannerRequested) sdk->ShowBanner(BannerAdUnitId);
}

void AdvertisementsManager::VisibleBanner(bool isBannerShowing) {
  _isBannerRequested = isBannerShowing;
  // Before the banner exists the SDK would drop the request; creating it carries it out.
  engine::AdMediation* sdk = _isBannerCreated ? Sdk() : nullptr;
  if (isBannerShowing) {
    if (sdk) sdk->ShowBanner(BannerAdUnitId);
    Log("Show Banner");
  } else {
    if (sdk) sdk->HideBanner(BannerAdUnitId);
    Log("Hide Banner");
  }
}

void AdvertisementsManager::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) { Log("Banner ad loaded"); }

void AdvertisementsManager::OnBannerAdFailedEvent(const std::string&, const AdError& errorInfo) {
  // Unlike the two full-screen formats with retry counters, a failed banner load is only logged
  // here, with no new load requested.
  Log(std::string("Banner ad failed to load with error code: ") + engine::AdErrorCodeName(errorInfo.code));
}

void AdvertisementsManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) { Log("Banner ad clicked"); }

void AdvertisementsManager::OnBannerAdRevenuePaidEvent(const std::string&, const AdInfo&) {
  Log("Banner ad revenue paid");
}

// --- revenue

void AdvertisementsManager::MeasureAdRevenueListen() {
  engine::AdMediation* sdk = Sdk();
  // These come on top of the revenue handlers each format already has, so one paid interstitial
  // reaches both OnInterstitialRevenuePaidEvent and OnAdRevenuePaidEvent. App-open impressions are
  // not subscribed.
  Listen(sdk->events(AdFormat::Interstitial).revenuePaid, &AdvertisementsManager::OnAdRevenuePaidEvent);
  Listen(sdk->events(AdFormat::Rewarded).revenuePaid, &AdvertisementsManager::OnAdRevenuePaidEvent);
  Listen(sdk->events(AdFormat::Banner).revenuePaid, &AdvertisementsManager::OnAdRevenuePaidEvent);
}

void AdvertisementsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& impressionData) {
  // Every impression writes the same lines and parameters: into buffers kept for their room.
  auto line = [this](std::string_view label, std::string_view value) {
    // Overwrites the shared buffer, so neither argument may be a view into line_ itself.
    line_.assign(label).append(value);
    Log(line_);
  };
  line("Ad Unit ID: ", adUnitId);
  line("Network Name: ", impressionData.networkName);
  line("Ad Unit Identifier: ", impressionData.adUnitIdentifier);
  line("Ad Format: ", impressionData.adFormat);
  line_.assign("Revenue: ");
  engine::text::AppendDouble(line_, impressionData.revenue);
  Log(line_);
  // Names are filled in on the first impression only. Their order fixes the indexes used below: 4
  // is "value" and 5 is "currency", so a name added or moved here means changing those indexes
  // too.
  if (impressionParams_.empty())
    for (const char* name : {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"})
      impressionParams_.push_back({name, {}, 0, false});
  impressionParams_[0].text = "AppLovin";
  impressionParams_[1].text = impressionData.networkName;
  impressionParams_[2].text = impressionData.adUnitIdentifier;
  impressionParams_[3].text = impressionData.adFormat;
  // The only numeric parameter: the revenue goes into number and isNumber is set, while the other
  // five use text. All six are written again for each impression, so nothing from the previous one
  // carries over.
  impressionParams_[4].number = impressionData.revenue;
  impressionParams_[4].isNumber = true;
  impressionParams_[5].text = "USD";
  world().Get<engine::Analytics>().LogEvent("ad_impression", impressionParams_);
}
