/*
 * Asks the popup container, through a method callable by name, to show the popup whose id sits in
 * a registered field; a missing id or container makes the call do nothing.
 */
#include "game/Game/Popup/Base/OpenZKPopup.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace ZK_Popup {

void OpenZKPopup::Register(engine::Registry& r) {
  r.Add<OpenZKPopup, engine::Component>("ZK_Popup::OpenZKPopup")
      .Field("_popupId", &OpenZKPopup::_popupId)
      .Method("OnOpenPopup", &OpenZKPopup::OnOpenPopup);
}

void OpenZKPopup::OnOpenPopup() {
  if (_popupId.empty()) return;
  if (ZKPopupContainer* container = ZKPopupContainer::Instance()) container->Show(_popupId);
}

}  // namespace ZK_Popup
