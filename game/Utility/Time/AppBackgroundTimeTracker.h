#pragma once
// The time utilities' background-return tracker: the same as the ad one, and it also
// writes how long the player was away on every return.

#include "game/Ads/AppBackgroundTimeTracker.h"

namespace ZK_Time {

class AppBackgroundTimeTracker : public ::AppBackgroundTimeTracker {
 public:
  static void Register(engine::Registry& r);

 protected:
  void OnReturn(float elapsed) override;
};

}  // namespace ZK_Time
