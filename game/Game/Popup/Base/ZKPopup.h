#pragma once
// A dialog the popup stack finds by id. Showing activates it and runs its show
// callbacks; hiding only runs its hide callbacks, which are expected to animate it
// away and deactivate it.

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Payload.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

namespace ZK_Popup {

class ZKPopup : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  const std::string& PopupId() const { return popupId; }
  bool PreventBackClicked() const { return prevBackClicked; }

  // `data` is for subclasses; the base ignores it.
  virtual void Show(const engine::Payload& data);
  virtual void Hide(const engine::Payload& data);

  std::string popupId;
  bool prevBackClicked = false;
  engine::CallbackList<> onStartEvent;
  engine::CallbackList<> onShowEvent;
  engine::CallbackList<> onHideEvent;

 protected:
  void Start() override;
};

}  // namespace ZK_Popup
