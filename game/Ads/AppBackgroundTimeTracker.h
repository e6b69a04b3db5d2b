#pragma once
// Runs an authored list when the player comes back after being away (in the background
// or without focus) for at least `_durationInBackground` seconds of real time.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class AppBackgroundTimeTracker : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnApplicationFocus(bool hasFocus) override { CheckAppState(hasFocus); }
  void OnApplicationPause(bool pauseStatus) override { CheckAppState(!pauseStatus); }

  float _durationInBackground = 30.0f;
  engine::CallbackList<> _onBackgroundTimeExceeded;
  float _backgroundEnterTime = 0;
  bool _backgroundTimeTriggered = false;

 protected:
  // Called on every return with the seconds away, before the threshold test.
  virtual void OnReturn(float /*elapsed*/) {}

 private:
  float RealtimeNow() const;
  void CheckAppState(bool appHasFocus);
};
