#include "game/Events/CustomCallbackEvent.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace ZK_GameEvent {

void CustomCallbackEvent::Register(engine::Registry& r) {
  r.Add<CustomCallbackEvent, engine::Component>("ZK_GameEvent::CustomCallbackEvent")
      .Field("usedWaitRealTime", &CustomCallbackEvent::usedWaitRealTime)
      .Field("isRaiseStart", &CustomCallbackEvent::isRaiseStart)
      .Field("_delayedRaise", &CustomCallbackEvent::_delayedRaise)
      .Field("_response", &CustomCallbackEvent::_response)
      .Method("In_Raise", &CustomCallbackEvent::In_Raise);
}

void CustomCallbackEvent::OnEnable() {
  // The delay is copied here: changing it from 2 to 5 while enabled still waits 2 until the next
  // enable.
  if (usedWaitRealTime)
    _waitForSecondsRealTime = engine::WaitForSecondsRealtime{_delayedRaise};
  else
    _waitForSeconds = engine::WaitForSeconds{_delayedRaise};
}

void CustomCallbackEvent::Start() {
  if (isRaiseStart) In_Raise();
}

void CustomCallbackEvent::In_Raise() {
  if (gameObject()->activeInHierarchy()) {
    StartRoutine(RaiseRoutine());
    return;
  }
  // An inactive object runs no routine: respond at once, without the delay.
  _response.Invoke(engine::Payload());
}

engine::Routine CustomCallbackEvent::RaiseRoutine() {
  // Each wait in its own `if`: clang 14 crashes splitting a coroutine that picks one of two
  // waits in an if/else at -O2. The choice is read once, before either wait.
  const bool delayed = _delayedRaise > 0;
  const bool realtime = usedWaitRealTime;
  if (delayed && realtime) co_await _waitForSecondsRealTime;
  if (delayed && !realtime) co_await _waitForSeconds;
  _response.Invoke(engine::Payload());
}

}  // namespace ZK_GameEvent
