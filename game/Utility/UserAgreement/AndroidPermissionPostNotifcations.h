/*
 * Declares a component whose one request leads to one of three logged answers: granted, denied, or
 * denied for good.
 */
#pragma once
// Asks the player for the permission to post notifications, unless it is granted already.

#include <string>

#include "engine/core/Component.h"

namespace engine {
// A forward declaration is enough, since LogAnswer only takes a reference.
class World;
}

class AndroidPermissionPostNotifcations : public engine::Component {
 public:
  static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
  static void Register(engine::Registry& r);

  void OnAskRequst();
  void PermissionCallbacks_PermissionGranted(const std::string& permissionName);
  void PermissionCallbacks_PermissionDenied(const std::string& permissionName);
  void PermissionCallbacks_PermissionDeniedAndDontAskAgain(const std::string& permissionName);

 private:
  // The answer texts start with a space because they are appended directly to the permission name.
  static constexpr const char* kGranted = " PermissionCallbacks_PermissionGranted";
  static constexpr const char* kDenied = " PermissionCallbacks_PermissionDenied";
  static constexpr const char* kDeniedAndDontAskAgain = " PermissionDeniedAndDontAskAgain";
  // Static so that a late answer can be logged without a component.
  static void LogAnswer(engine::World& world, const std::string& permissionName, const char* answer);
};
