#pragma once
// Schedules an authored callback list through delayed invocation by name.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_GameEvent {

class InvokeCallbackList : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnInvoke();
  void OnStopInvoke();
  void InvokeEvents();

  bool _invokeStartMethod = false;
  float _delayed = 0;
  engine::CallbackList<> _response;
};

}  // namespace ZK_GameEvent
