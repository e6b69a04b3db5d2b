#pragma once
// Shows a rewarded video (or an interstitial) from authored callbacks and then runs the
// authored finish list, e.g. the second chance after a video.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class WatchVideoAdsHierarchy : public engine::Component {
 public:
  static void Register(engine::Registry& r);
  void OnWatchVideo();

  bool _isRewardVideo = false;
  engine::CallbackList<> onFinishWatchVideoEvent;
  // Kept for the authored data; nothing raises them yet.
  engine::CallbackList<> onFailedWatchVideoEvent;
  engine::CallbackList<> onAdsAvailableEvent;
};
