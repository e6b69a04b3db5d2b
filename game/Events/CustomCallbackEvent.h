#pragma once
// Runs an authored callback list when called (or on its first frame), after an optional
// delay in game time or real time.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_GameEvent {

class CustomCallbackEvent : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void Start() override;
  void In_Raise();

  bool usedWaitRealTime = false;
  bool isRaiseStart = false;
  float _delayedRaise = 0;
  engine::CallbackList<engine::Payload> _response;
  engine::WaitForSecondsRealtime _waitForSecondsRealTime;
  engine::WaitForSeconds _waitForSeconds;

 private:
  engine::Routine RaiseRoutine();
};

}  // namespace ZK_GameEvent
