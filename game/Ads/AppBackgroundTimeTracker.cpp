/*
 * Measures how long the player was away. Focus and pause notices both end in CheckAppState, which
 * marks the time of leaving and, on return, passes the difference to OnReturn and then to the
 * threshold test.
 */
#include "game/Ads/AppBackgroundTimeTracker.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void AppBackgroundTimeTracker::Register(engine::Registry& r) {
  r.Add<AppBackgroundTimeTracker, engine::Component>("AppBackgroundTimeTracker")
      .Field("_durationInBackground", &AppBackgroundTimeTracker::_durationInBackground)
      .Field("_onBackgroundTimeExceeded", &AppBackgroundTimeTracker::_onBackgroundTimeExceeded);
}

// The live clock, not the frame's: notifications arrive between frames.
float AppBackgroundTimeTracker::RealtimeNow() const { return static_cast<float>(world().clock().Now()); }

void AppBackgroundTimeTracker::CheckAppState(bool appHasFocus) {
  if (!appHasFocus) {
    // One departure can be reported twice, as lost focus and as a pause. The first notice sets the
    // mark; a second must not move it, or the absence would come out too short.
    if (_backgroundTimeTriggered) return;
    _backgroundEnterTime = RealtimeNow();
    _backgroundTimeTriggered = true;
    return;
  }
  _backgroundTimeTriggered = false;
  const float elapsed = RealtimeNow() - _backgroundEnterTime;
  OnReturn(elapsed);
  if (elapsed >= _durationInBackground) {
    _onBackgroundTimeExceeded.Invoke();
    // Moving the mark keeps a second return notice from counting the same absence again: with a
    // threshold of 30, 40 seconds away run the list once, and a notice right after measures about
    // 0.
    _backgroundEnterTime = RealtimeNow();
  }
}
