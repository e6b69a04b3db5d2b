#include "engine/device/SystemNetworkReachability.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <system_error>

namespace engine {

namespace {
bool IsCellular(std::string_view name) {
  for (const char* prefix : {"wwan", "rmnet", "ppp", "ccmni", "pdp"})
    if (name.starts_with(prefix)) return true;
  return false;
}

#ifndef __EMSCRIPTEN__
bool HasAddress(const ifaddrs* a) {
  return a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
}

// Classify(ListSystemInterfaces()) read straight off the OS's list, with no list of our
// own: ads ask before every load.
Reachability ClassifySystemInterfaces() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
  bool carrier = false, local = false;
  for (const ifaddrs* a = list; a && !local; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // An interface has an entry per address: what all of them say together counts.
    bool up = false, loopback = false, address = false;
    for (const ifaddrs* b = list; b; b = b->ifa_next) {
      if (!b->ifa_name || std::strcmp(b->ifa_name, a->ifa_name) != 0) continue;
      up = up || (b->ifa_flags & IFF_UP) != 0;
      loopback = loopback || (b->ifa_flags & IFF_LOOPBACK) != 0;
      address = address || HasAddress(b);
    }
    if (!up || loopback || !address) continue;
    if (IsCellular(a->ifa_name))
      carrier = true;
    else
      local = true;
  }
  freeifaddrs(list);
  return local     ? Reachability::ReachableViaLocalAreaNetwork
         : carrier ? Reachability::ReachableViaCarrierDataNetwork
                   : Reachability::NotReachable;
}
#endif
}  // namespace

SystemNetworkReachability::SystemNetworkReachability() = default;

#ifdef __EMSCRIPTEN__
// A page sees no interfaces: the browser's own word (navigator.onLine) stands for one,
// read afresh at every question, so going on- or offline shows at the next.
std::vector<SystemNetworkReachability::Interface> SystemNetworkReachability::ListSystemInterfaces() {
  // The braces hold JavaScript, which the formatter would break.
  // clang-format off
  const bool online = EM_ASM_INT({ return typeof navigator === "undefined" || navigator.onLine ? 1 : 0; }) != 0;
  // clang-format on
  return {Interface{"browser", online, false, online}};
}

namespace {
Reachability ClassifySystemInterfaces() {
  return SystemNetworkReachability::Classify(SystemNetworkReachability::ListSystemInterfaces());
}
}  // namespace
#else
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
    if (HasAddress(a)) i.hasAddress = true;
  }
  freeifaddrs(list);
  std::vector<Interface> out;
  for (auto& [name, i] : byName) out.push_back(i);
  return out;
}

#endif

Reachability SystemNetworkReachability::Classify(const std::vector<Interface>& interfaces) {
  bool carrier = false;
  for (const Interface& i : interfaces) {
    if (!i.up || i.loopback || !i.hasAddress) continue;
    // One local interface settles the answer, whatever carriers came before it.
    if (!IsCellular(i.name)) return Reachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? Reachability::ReachableViaCarrierDataNetwork : Reachability::NotReachable;
}

Reachability SystemNetworkReachability::internetReachability() {
  return lister_ ? Classify(lister_()) : ClassifySystemInterfaces();
}

}  // namespace engine
