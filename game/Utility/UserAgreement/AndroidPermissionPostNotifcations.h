#pragma once
// Asks the player for the permission to post notifications, unless it is granted already.

#include <string>

#include "engine/core/Component.h"

class AndroidPermissionPostNotifcations : public engine::Component {
 public:
  static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  static void Register(engine::Registry& r);

  void OnAskRequst();
  void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);
};
