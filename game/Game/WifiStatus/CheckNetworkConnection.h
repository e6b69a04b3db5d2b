#pragma once
// Tells authored content whether the device has a network route: one of two lists runs.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class CheckNetworkConnection : public engine::Component {
 public:
  static void Register(engine::Registry& r);
  void _Inspector_CheckNetworkConnect();

  engine::CallbackList<> _onOffline;
  engine::CallbackList<> _onOnline;

 private:
  // No reachable network, no reachability service, or the state could not be read.
  bool IsNoInternet() const;
};
