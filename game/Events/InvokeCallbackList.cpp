/*
 * Runs an authored callback list after a delay through the engine's invoke-by-name timer: OnInvoke
 * schedules InvokeEvents, and OnStopInvoke cancels what is pending.
 */
#include "game/Events/InvokeCallbackList.h"

#include "engine/reflect/Registry.h"

namespace ZK_GameEvent {

void InvokeCallbackList::Register(engine::Registry& r) {
  r.Add<InvokeCallbackList, engine::Component>("ZK_GameEvent::InvokeCallbackList")
      .Field("_invokeStartMethod", &InvokeCallbackList::_invokeStartMethod)
      .Field("_delayed", &InvokeCallbackList::_delayed)
      .Field("_response", &InvokeCallbackList::_response)
      .Method("OnInvoke", &InvokeCallbackList::OnInvoke)
      .Method("OnStopInvoke", &InvokeCallbackList::OnStopInvoke)
      .Method("InvokeEvents", &InvokeCallbackList::InvokeEvents);
}

void InvokeCallbackList::Start() {
  if (_invokeStartMethod) OnInvoke();
}

// The string has to match the name InvokeEvents is registered under, so a rename must change both.
void InvokeCallbackList::OnInvoke() { Invoke("InvokeEvents", _delayed); }

void InvokeCallbackList::OnStopInvoke() { CancelInvoke(); }

void InvokeCallbackList::InvokeEvents() { _response.Invoke(); }

}  // namespace ZK_GameEvent
