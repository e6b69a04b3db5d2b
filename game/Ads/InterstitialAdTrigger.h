#pragma once
// Starts the interstitial cooldown from authored callbacks.

#include "engine/core/Component.h"

class InterstitialAdTrigger : public engine::Component {
 public:
  static void Register(engine::Registry& r);
  void _Inspector_TriggerInterstitialAdTimer();
};
