/*
 * Exposes one method without arguments, callable by name, that passes the cooldown start on to the
 * ad manager.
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
  // Through the accessor that reports a missing manager, then in this trigger's own words.
  if (AdvertisementsManager* ads = AdvertisementsManager::Instance()) {
    // From here ShowInterstitial skips the ad and runs its callback at once, until the cooldown
    // for the player's level ends.
    ads->StartInterstitialAdTimer();
    return;
  }
  world().log().LogError("AdvertisementsManager instance is null. Cannot start interstitial ad timer.");
}
