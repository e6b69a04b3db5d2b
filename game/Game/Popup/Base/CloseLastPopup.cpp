/*
 * Passes a call made by method name on to the popup container, which hides whatever popup is
 * topmost; without a container instance nothing happens.
 */
#include "game/Game/Popup/Base/CloseLastPopup.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace ZK_Popup {

void CloseLastPopup::Register(engine::Registry& r) {
  r.Add<CloseLastPopup, engine::Component>("ZK_Popup::CloseLastPopup")
      .Method("OnCloseLastPopup", &CloseLastPopup::OnCloseLastPopup);
}

void CloseLastPopup::OnCloseLastPopup() {
  if (ZKPopupContainer* container = ZKPopupContainer::Instance()) container->HideLastPopup();
}

}  // namespace ZK_Popup
