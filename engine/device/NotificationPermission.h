#pragma once
// The runtime-permission service: whether the user has granted a permission, and a
// request that asks the user and answers through one of three callbacks, each given the
// permission name.

#include <functional>
#include <string>

namespace engine {

class NotificationPermission {
 public:
  struct Callbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
  };
  virtual ~NotificationPermission() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
  virtual void RequestUserPermission(const std::string& permission, Callbacks callbacks) = 0;
};

}  // namespace engine
