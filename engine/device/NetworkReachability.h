#pragma once
// Whether the device has a network route, as the OS reports it. Nothing is sent to any
// server. A backend may throw when the state cannot be read; callers count that as
// offline.

namespace engine {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  virtual Reachability internetReachability() = 0;
};

// Always the same answer: `--offline`, and tests.
class FixedNetworkReachability : public NetworkReachability {
 public:
  explicit FixedNetworkReachability(Reachability r) : r_(r) {}
  Reachability internetReachability() override { return r_; }
  void Set(Reachability r) { r_ = r; }

 private:
  Reachability r_;
};

}  // namespace engine
