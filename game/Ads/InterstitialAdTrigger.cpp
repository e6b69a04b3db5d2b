/*
 * Looks up the ad manager at the moment of the call and starts its interstitial timer. Without a
 * manager the call logs an error and does nothing more, so the authored callback list can still
 * name it.
 */
#include "game/Ads/InterstitialAdTrigger.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Ads/AdvertisementsManager.h"

void InterstitialAdTrigger::Register(engine::Registry& r) {
  r.Add<InterstitialAdTrigger, engine::Component>("InterstitialAdTrigger")
      .Method("_Inspector_TriggerInterstitialAdTimer", &InterstitialAdTrigger::_Inspector_TriggerInterstitialAdTimer);
}

void InterstitialAdTrigger::_Inspector_TriggerInterstitialAdTimer() {
  if (AdvertisementsManager* ads = AdvertisementsManager::InstanceOrNull()) {
    ads->StartInterstitialAdTimer();
    return;
  }
  world().log().LogError("AdvertisementsManager instance is null. Cannot start interstitial ad timer.");
}
