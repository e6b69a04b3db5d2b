#pragma once
// Reachability from the OS's network interfaces: an interface that is up, is not the
// loopback and has an address means a route. Cellular modems (wwan*, rmnet*, ppp*,
// ccmni*) count as the carrier network, anything else as the local network. When the
// interfaces cannot be listed, internetReachability() throws std::system_error.

#include <functional>
#include <string>
#include <vector>

#include "engine/device/NetworkReachability.h"

namespace engine {

class SystemNetworkReachability : public NetworkReachability {
 public:
  struct Interface {
    std::string name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 or IPv6 address
  };
  // Lists the interfaces, or throws std::system_error.
  using Lister = std::function<std::vector<Interface>()>;

  SystemNetworkReachability();  // the OS's list (getifaddrs), read without making a copy
  explicit SystemNetworkReachability(Lister lister) : lister_(std::move(lister)) {}

  Reachability internetReachability() override;
  static Reachability Classify(const std::vector<Interface>& interfaces);
  static std::vector<Interface> ListSystemInterfaces();

 private:
  Lister lister_;  // empty: the OS's
};

}  // namespace engine
