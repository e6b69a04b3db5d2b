/*
 * Requests the notification permission and logs the outcome. OnAskRequst first checks for an
 * existing grant, then hands the permission service one handler per possible answer. The handlers
 * and the PermissionCallbacks methods all end in LogAnswer, so the log reads the same by either
 * route.
 */
#include "game/Utility/UserAgreement/AndroidPermissionPostNotifcations.h"

#include "engine/core/World.h"
#include "engine/device/NotificationPermission.h"
#include "engine/reflect/Registry.h"

void AndroidPermissionPostNotifcations::Register(engine::Registry& r) {
  r.Add<AndroidPermissionPostNotifcations, engine::Component>("AndroidPermissionPostNotifcations")
      .Method("OnAskRequst", &AndroidPermissionPostNotifcations::OnAskRequst);
}

void AndroidPermissionPostNotifcations::OnAskRequst() {
  auto* permissions = world().TryGet<engine::NotificationPermission>();
  // A world without this service asks nothing and logs nothing.
  if (!permissions) return;
  if (permissions->HasUserAuthorizedPermission(kPermission)) {
    world().log().Log("permission granted!!");
    return;
  }
  // The answer may come after this component is gone (the prompt outlived its screen);
  // it is logged all the same, and logging needs only the world.
  engine::World* w = &world();
  // Builds one handler per answer text. Keeping only the pointer to the text is enough because the
  // constants passed in live as long as the program; the world must still exist when the answer
  // arrives.
  auto handler = [w](const char* answer) {
    return [w, answer](const std::string& name) { LogAnswer(*w, name, answer); };
  };
  engine::NotificationPermission::Callbacks callbacks;
  callbacks.denied = handler(kDenied);
  callbacks.granted = handler(kGranted);
  callbacks.deniedAndDontAskAgain = handler(kDeniedAndDontAskAgain);
  // The callbacks are moved into the request, so all three must be set before this call.
  permissions->RequestUserPermission(kPermission, std::move(callbacks));
}

void AndroidPermissionPostNotifcations::LogAnswer(engine::World& world, const std::string& permissionName,
                                                  const char* answer) {
  // A denial reads "android.permission.POST_NOTIFICATIONS PermissionCallbacks_PermissionDenied".
  world.log().Log(permissionName + answer);
}

// Goes through this component's own world, so unlike the handlers made in OnAskRequst it needs the
// component alive.
void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
  LogAnswer(world(), permissionName, kGranted);
}

void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
  LogAnswer(world(), permissionName, kDenied);
}

void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
  LogAnswer(world(), permissionName, kDeniedAndDontAskAgain);
}
