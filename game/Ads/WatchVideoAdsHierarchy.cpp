/*
 * Turns one authored call into a request to the ad manager and routes the outcome back to the
 * authored lists.
 */
#include "game/Ads/WatchVideoAdsHierarchy.h"

#include "engine/reflect/Registry.h"
#include "game/Ads/AdvertisementsManager.h"

void WatchVideoAdsHierarchy::Register(engine::Registry& r) {
  r.Add<WatchVideoAdsHierarchy, engine::Component>("WatchVideoAdsHierarchy")
      .Field("_isRewardVideo", &WatchVideoAdsHierarchy::_isRewardVideo)
      .Field("onFinishWatchVideoEvent", &WatchVideoAdsHierarchy::onFinishWatchVideoEvent)
      .Field("onFailedWatchVideoEvent", &WatchVideoAdsHierarchy::onFailedWatchVideoEvent)
      .Field("onAdsAvailableEvent", &WatchVideoAdsHierarchy::onAdsAvailableEvent)
      .Method("OnWatchVideo", &WatchVideoAdsHierarchy::OnWatchVideo);
}

void WatchVideoAdsHierarchy::OnWatchVideo() {
  AdvertisementsManager* ads = AdvertisementsManager::Instance();
  if (!ads) {
    // Without a manager only a rewarded request reports failure; an interstitial request ends here
    // and runs neither list.
    if (_isRewardVideo) onFailedWatchVideoEvent.Invoke();
    return;
  }
  // The ad may close after this component is gone (its popup closed, its scene unloaded).
  engine::Ref<WatchVideoAdsHierarchy> self(this);
  // Shared by both kinds of ad. It may run before OnWatchVideo returns, as when an interstitial is
  // skipped during the cooldown.
  auto finished = [self] {
    if (WatchVideoAdsHierarchy* w = self.Get()) w->onFinishWatchVideoEvent.Invoke();
  };
  if (_isRewardVideo) {
    ads->ShowRewardedAd(finished, [self] {
      if (WatchVideoAdsHierarchy* w = self.Get()) w->onFailedWatchVideoEvent.Invoke();
    });
  } else {
    ads->ShowInterstitial(finished);
  }
}
