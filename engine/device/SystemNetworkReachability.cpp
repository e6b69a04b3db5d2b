#include "engine/device/SystemNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <map>
#include <system_error>

namespace engine {

namespace {
bool IsCellular(const std::string& name) {
  for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni", "pdp"})
    if (name.rfind(prefix, 0) == 0) return true;
  return false;
}
}  // namespace

SystemNetworkReachability::SystemNetworkReachability() : lister_(ListSystemInterfaces) {}

std::vector<SystemNetworkReachability::Interface> SystemNetworkReachability::ListSystemInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
  // One entry per interface name; the address entries of a name are merged.
  std::map<std::string, Interface> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    Interface& i = byName[a->ifa_name];
    i.name = a->ifa_name;
    i.up = i.up || (a->ifa_flags & IFF_UP) != 0;
    i.loopback = i.loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) i.hasAddress = true;
  }
  freeifaddrs(list);
  std::vector<Interface> out;
  for (auto& [name, i] : byName) out.push_back(i);
  return out;
}

Reachability SystemNetworkReachability::Classify(const std::vector<Interface>& interfaces) {
  bool carrier = false;
  for (const Interface& i : interfaces) {
    if (!i.up || i.loopback || !i.hasAddress) continue;
    if (!IsCellular(i.name)) return Reachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? Reachability::ReachableViaCarrierDataNetwork : Reachability::NotReachable;
}

Reachability SystemNetworkReachability::internetReachability() { return Classify(lister_()); }

}  // namespace engine
