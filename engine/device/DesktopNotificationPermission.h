#pragma once
// The permission service on the desktop: answers come from the permission store; a
// request with no answer on record shows an in-game prompt (allow, deny, don't ask
// again) over the game, stores the choice and calls the matching callback. Once the
// user chose "don't ask again" no prompt is shown and requests answer through that
// callback at once, as the phone's system does. Callbacks run on the main thread.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/device/NotificationPermission.h"
#include "engine/device/PermissionStore.h"

namespace engine {

class GameObject;
class World;

class DesktopNotificationPermission : public NotificationPermission {
 public:
  static constexpr int kSortingOrder = 32100;

  DesktopNotificationPermission(World& world, std::unique_ptr<PermissionStore> store);
  ~DesktopNotificationPermission() override;

  bool HasUserAuthorizedPermission(const std::string& permission) override;
  void RequestUserPermission(const std::string& permission, Callbacks callbacks) override;

  // The prompt's answer, as its buttons give it (tests and scripts press them directly).
  void Answer(PermissionStore::Answer answer);
  bool IsPrompting() const { return prompt_.Get() != nullptr; }
  PermissionStore& store() { return *store_; }

 private:
  World& world_;
  std::unique_ptr<PermissionStore> store_;
  std::string asking_;
  std::vector<Callbacks> waiting_;  // requests made while the prompt is up share its answer
  Ref<GameObject> prompt_;
  std::shared_ptr<DesktopNotificationPermission*> self_;
};

}  // namespace engine
