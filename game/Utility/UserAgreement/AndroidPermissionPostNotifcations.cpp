/*
 * Requests the notification permission through the world's permission service and logs the
 * outcome. OnAskRequst either stops early or hands the service three callbacks, one for each
 * answer. Each callback leads back to a method of this component that writes one log line.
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
  // A world without the permission service has nothing to ask, so the call ends silently.
  if (!permissions) return;
  if (permissions->HasUserAuthorizedPermission(kPermission)) {
    world().log().Log("permission granted!!");
    return;
  }
  using Self = AndroidPermissionPostNotifcations;
  // The callbacks hold this reference and not a bare this pointer, because the answer can come
  // after the component is gone.
  engine::Ref<Self> self(this);
  // Builds a callback from a member function: the inner lambda looks the component up again when
  // the answer arrives and drops the answer if there is none.
  auto handler = [self](void (Self::*fn)(const std::string&)) {
    return [self, fn](const std::string& name) {
      if (Self* s = self.Get()) (s->*fn)(name);
    };
  };
  engine::NotificationPermission::Callbacks callbacks;
  callbacks.denied = handler(&Self::PermissionCallbacks_PermissionDenied);
  callbacks.granted = handler(&Self::PermissionCallbacks_PermissionGranted);
  callbacks.deniedAndDontAskAgain = handler(&Self::PermissionCallbacks_PermissionDeniedAndDontAskAgain);
  permissions->RequestUserPermission(kPermission, std::move(callbacks));
}

void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionGranted(const std::string& permissionName) {
  world().log().Log(permissionName + " PermissionCallbacks_PermissionGranted");
}

void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionDenied(const std::string& permissionName) {
  world().log().Log(permissionName + " PermissionCallbacks_PermissionDenied");
}

void AndroidPermissionPostNotifcations::PermissionCallbacks_PermissionDeniedAndDontAskAgain(
    const std::string& permissionName) {
  world().log().Log(permissionName + " PermissionDeniedAndDontAskAgain");
}
