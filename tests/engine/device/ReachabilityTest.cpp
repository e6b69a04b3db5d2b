/*
 * Checks how a list of network interfaces is turned into one answer about reachability, and that
 * failing to read the list is passed on. Classification is tested on made-up lists, so the results
 * do not depend on the machine; a last check compares the two ways of reading the real one.
 */
#include <gtest/gtest.h>

#include <system_error>
#include <vector>

#include "engine/device/SystemNetworkReachability.h"

using engine::Reachability;
using engine::SystemNetworkReachability;
using If = SystemNetworkReachability::Interface;

TEST(SystemNetworkReachability, AnInterfaceThatIsUpNotLoopbackAndAddressedIsARoute) {
  struct Case {
    const char* what;
    std::vector<If> interfaces;
    Reachability want;
  };
  // The flags after the name are, in order: up, loopback, has an address.
  const If lo{"lo", true, true, true};
  // The flags of wifi and mobile data are alike, so the name decides between them. The last case
  // lists mobile data first to show that the local network wins regardless of order.
  const Case cases[] = {
      {"nothing", {}, Reachability::NotReachable},
      {"loopback only (airplane mode)", {lo}, Reachability::NotReachable},
      {"wifi up with an address", {lo, {"wlan0", true, false, true}}, Reachability::ReachableViaLocalAreaNetwork},
      {"wifi down", {lo, {"wlan0", false, false, true}}, Reachability::NotReachable},
      {"ethernet without an address", {lo, {"eth0", true, false, false}}, Reachability::NotReachable},
      {"mobile data only", {lo, {"rmnet_data0", true, false, true}}, Reachability::ReachableViaCarrierDataNetwork},
      {"mobile data and wifi",
       {{"wwan0", true, false, true}, {"wlan0", true, false, true}},
       Reachability::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemNetworkReachability::Classify(c.interfaces), c.want) << c.what;
}

TEST(SystemNetworkReachability, AListingErrorReachesTheCaller) {
  // The function passed in replaces the system listing, so the failure can be produced at will.
  SystemNetworkReachability r([]() -> std::vector<If> {
    throw std::system_error(std::make_error_code(std::errc::too_many_files_open), "getifaddrs");
  });
  EXPECT_THROW(r.internetReachability(), std::system_error);
  // The machine's own list can be read (whatever it holds), and reading it straight off
  // the OS's list says what classifying the listed interfaces says.
  EXPECT_NO_THROW(SystemNetworkReachability().internetReachability());
  // The real answer differs between machines, so the two readings are compared with each other and
  // not with a fixed value.
  EXPECT_EQ(SystemNetworkReachability().internetReachability(),
            SystemNetworkReachability::Classify(SystemNetworkReachability::ListSystemInterfaces()));
}
