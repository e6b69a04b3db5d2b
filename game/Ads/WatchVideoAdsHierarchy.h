#pragma once
// Shows a rewarded video (or an interstitial) from authored callbacks and then runs the
// authored finish list, e.g. the second chance after a video; a rewarded video that
// cannot play runs the failed list instead.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class WatchVideoAdsHierarchy : public engine::Component {
 public:
  static void Register(engine::Registry& r);
  void OnWatchVideo();

  bool _isRewardVideo = false;
  engine::CallbackList<> onFinishWatchVideoEvent;
  // Run when a rewarded video cannot play (none ready, or it fails to display), so the
  // player is told rather than left waiting; also when there is no ad manager at all.
  engine::CallbackList<> onFailedWatchVideoEvent;
  // Kept for the authored data; nothing raises it yet.
  engine::CallbackList<> onAdsAvailableEvent;
};
