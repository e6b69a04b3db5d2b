/*
 * Answers permission requests from the stored choice where that settles them, and otherwise builds
 * an overlay prompt with three buttons. A request either calls back before it returns or leaves
 * its callbacks in a waiting list until a button reaches Answer, which closes the prompt, stores
 * the choice and calls everyone waiting. The prompt reference doubles as the "is asking" state, so
 * one prompt is up at a time. The buttons reach the service through a shared cell that the
 * destructor clears.
 */
#include "engine/device/DesktopNotificationPermission.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/OverlayUi.h"

namespace engine {

namespace {
// The result completes the prompt's "Allow ... to" sentence, so it has to start with a verb.
std::string Describe(const std::string& permission) {
  if (permission == "android.permission.POST_NOTIFICATIONS") return "send you notifications";
  return "use " + permission;
}
}  // namespace

DesktopNotificationPermission::DesktopNotificationPermission(World& world, std::unique_ptr<PermissionStore> store)
    : world_(world), store_(std::move(store)), self_(std::make_shared<DesktopNotificationPermission*>(this)) {}

// Buttons may outlive the service; one already holding the cell then finds null in it.
DesktopNotificationPermission::~DesktopNotificationPermission() { *self_ = nullptr; }

bool DesktopNotificationPermission::HasUserAuthorizedPermission(const std::string& permission) {
  return store_->Get(permission) == PermissionStore::Answer::Granted;
}

void DesktopNotificationPermission::RequestUserPermission(const std::string& permission, Callbacks callbacks) {
  using A = PermissionStore::Answer;
  const A known = store_->Get(permission);
  if (known == A::Granted) {
    if (callbacks.granted) callbacks.granted(permission);
    return;
  }
  // A plain Denied on record is not handled here: it falls through and the user is asked again.
  if (known == A::DeniedDontAskAgain) {
    if (callbacks.deniedAndDontAskAgain) callbacks.deniedAndDontAskAgain(permission);
    return;
  }
  // The refusal given to a request for another permission is not stored, so that permission can
  // still be asked for later.
  if (IsPrompting()) {
    // One prompt at a time; a request for another permission waits for a later one.
    if (permission == asking_)
      waiting_.push_back(std::move(callbacks));
    else if (callbacks.denied)
      callbacks.denied(permission);
    return;
  }
  asking_ = permission;
  waiting_.push_back(std::move(callbacks));

  GameObject* root = OverlayUi::MakeRoot(world_, "PermissionPrompt", kSortingOrder);
  OverlayUi::AddFill(root, Color(0, 0, 0, 0.6f), /*takesPointer*/ true);
  GameObject* panel = OverlayUi::AddRect(world_, root, "Panel", {0.08f, 0.33f}, {0.92f, 0.67f});
  OverlayUi::AddFill(panel, Color(0.97f, 0.97f, 0.98f, 1), true);
  OverlayUi::AddLabel(world_, panel, "Message", "Allow riddlestage to " + Describe(permission) + "?", 0.026f,
                      Color(0.1f, 0.1f, 0.15f, 1), {0.05f, 0.6f}, {0.95f, 0.95f});
  // Weak, so the button handlers neither keep the cell alive nor call into a destroyed service.
  std::weak_ptr<DesktopNotificationPermission*> weak = self_;
  auto answer = [weak](A a) {
    return [weak, a] {
      if (auto self = weak.lock(); self && *self) (*self)->Answer(a);
    };
  };
  const Color blue(0.16f, 0.45f, 0.85f, 1), grey(0.45f, 0.45f, 0.5f, 1);
  OverlayUi::AddButton(world_, panel, "Allow", "Allow", {0.05f, 0.36f}, {0.95f, 0.54f}, blue, answer(A::Granted));
  OverlayUi::AddButton(world_, panel, "Deny", "Don't allow", {0.05f, 0.2f}, {0.95f, 0.34f}, grey, answer(A::Denied));
  OverlayUi::AddButton(world_, panel, "DontAskAgain", "Don't ask again", {0.05f, 0.04f}, {0.95f, 0.18f}, grey,
                       answer(A::DeniedDontAskAgain));
  prompt_ = Ref<GameObject>(root);
}

void DesktopNotificationPermission::Answer(PermissionStore::Answer answer) {
  using A = PermissionStore::Answer;
  if (!IsPrompting() || answer == A::None) return;
  world_.Destroy(prompt_.Get());
  // World::Destroy only queues the prompt, so the reference is cleared here to make IsPrompting
  // false at once; a second press then does nothing.
  prompt_ = nullptr;
  const std::string permission = asking_;
  asking_.clear();
  store_->Set(permission, answer);
  // The state is reset and the answer stored before any callback runs, so a callback may make a
  // new request, even one that opens another prompt, without mixing into this list.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& cb : waiting) {
    const auto& fn = answer == A::Granted ? cb.granted : answer == A::Denied ? cb.denied : cb.deniedAndDontAskAgain;
    if (fn) fn(permission);
  }
}

}  // namespace engine
