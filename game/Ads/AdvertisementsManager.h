#pragma once
// The one service that talks to the ad mediation SDK: keeps an interstitial, a rewarded
// video and an app-open ad loaded (retrying failed loads with a growing delay), creates
// the banner, shows the full-screen formats with a completion callback, holds a cooldown
// between interstitials that depends on the player's progress, and reports every paid
// impression to analytics as "ad_impression".

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/Codec.h"
#include "engine/services/AdMediation.h"
#include "engine/services/Analytics.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"
#include "game/Utility/SingletonComponent/SingletonComponent.h"

class AdvertisementsManager : public SingletonComponent<AdvertisementsManager> {
 public:
  static constexpr float Cooldown_Interstitial_Default = 20.0f;

  // One row of the cooldown table: progress values minLevel..maxLevel (inclusive) wait
  // `cooldown` seconds between interstitials.
  struct CooldownInterstitialData {
    std::string name;  // a label for designers
    float cooldown = 0;
    int minLevel = 0;
    int maxLevel = 0;
    static void Describe(engine::RecordBuilder<CooldownInterstitialData>& b);
  };

  static void Register(engine::Registry& r);

  // Never true: the game does not gate anything on a rewarded video being ready.
  bool IsRewardAdsAvailable() const { return false; }
  void StartInterstitialAdTimer();
  // The callback runs when the interstitial closes, or at once while the cooldown runs.
  void ShowInterstitial(std::function<void()> completedCallBack);
  // The callback runs when the video closes, rewarded or not. `failedCallBack` runs when
  // no video can play: none is ready now (at once), or the ready one fails to display.
  void ShowRewardedAd(std::function<void()> completedCallBack, std::function<void()> failedCallBack = {});
  void ShowAppOpenAd();
  void VisibleBanner(bool isBannerShowing);

  void Start() override;
  void OnDestroy() override;

  std::string InterstitialAdUnitIdIOS = "8c1f4e2a9b7d3065";
  std::string RewardedAdUnitIdIOS = "3a9e6d1c0f4b8275";
  std::string AppOpenAdUnitIdIOS = "e07b5c2d9a1f4386";
  std::string BannerAdUnitIdIOS = "5d2a8f1e6c3b9047";
  std::string InterstitialAdUnitIdANDROID = "b4e19c7a2d5f0863";
  std::string RewardedAdUnitIdANDROID = "7f3d0a9e1c6b2548";
  std::string AppOpenAdUnitIdANDROID = "2c8b5e4f1a9d7036";
  std::string BannerAdUnitIdANDROID = "9a6e3c0d7b2f1584";
  std::vector<CooldownInterstitialData> _arrCooldownInterstitialDatas;
  engine::Ref<IntSaveAndLoadSO> _lastLevelIndex;

  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string AppOpenAdUnitId;
  std::string BannerAdUnitId;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  std::function<void()> _InterstitialCompletedAction;
  std::function<void()> _RewardedCompletedAction;
  // What the player is told when the video asked for cannot play; replaced like the above.
  std::function<void()> _RewardedFailedAction;
  bool _isSkipInterstitialAd = false;

  float SearchCooldownInterstitial() const;

 private:
  // What the screens asked of the banner last; a screen that asks before the SDK has made
  // the banner (the first screen of a launch) gets it once the banner exists.
  bool _isBannerRequested = false;
  bool _isBannerCreated = false;

  engine::AdMediation* Sdk() const;
  void Log(std::string_view line);
  void SetAdUnitId();
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void LoadInterstitial();
  void ActiveWatchInterstitialAds();
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void LoadAppOpenAd();
  void InitializeBannerAds();
  void MeasureAdRevenueListen();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialFailedEvent(const std::string& adUnitId, const engine::AdError& errorInfo);
  void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& errorInfo,
                                        const engine::AdInfo& adInfo);
  void OnInterstitialDismissedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdFailedEvent(const std::string& adUnitId, const engine::AdError& errorInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const engine::AdError& errorInfo,
                                        const engine::AdInfo& adInfo);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdDismissedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdLoadedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdFailedEvent(const std::string& adUnitId, const engine::AdError& errorInfo);
  void OnBannerAdClickedEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo);
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& impressionData);

  // Subscribes a handler that ends with this component; kept for unsubscribing.
  template <class... Args>
  void Listen(engine::AdEvent<Args...>& event, void (AdvertisementsManager::*handler)(Args...));

  engine::AdMediation* subscribedSdk_ = nullptr;
  std::vector<std::function<void()>> unsubscribe_;
  // A paid impression's log lines and analytics parameters, kept for their room.
  std::string line_;
  std::vector<engine::Analytics::Param> impressionParams_;
};
