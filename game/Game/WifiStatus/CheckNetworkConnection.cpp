/*
 * Checks reachability when called by name and runs exactly one of two callback lists. Nothing is
 * polled or remembered, so a later change of network shows only on the next call.
 */
#include "game/Game/WifiStatus/CheckNetworkConnection.h"

#include "engine/core/World.h"
#include "engine/device/NetworkReachability.h"
#include "engine/reflect/Registry.h"

void CheckNetworkConnection::Register(engine::Registry& r) {
  r.Add<CheckNetworkConnection, engine::Component>("CheckNetworkConnection")
      .Field("_onOffline", &CheckNetworkConnection::_onOffline)
      .Field("_onOnline", &CheckNetworkConnection::_onOnline)
      .Method("_Inspector_CheckNetworkConnect", &CheckNetworkConnection::_Inspector_CheckNetworkConnect);
}

bool CheckNetworkConnection::IsNoInternet() const {
  try {
    auto* net = world().TryGet<engine::NetworkReachability>();
    // Anything but NotReachable counts as online, whatever kind of network it is.
    return !net || net->internetReachability() == engine::Reachability::NotReachable;
  } catch (...) {
    // An exception while reading the state is treated as offline, so the caller still gets a
    // callback.
    return true;
  }
}

void CheckNetworkConnection::_Inspector_CheckNetworkConnect() {
  if (IsNoInternet())
    _onOffline.Invoke();
  else
    _onOnline.Invoke();
}
