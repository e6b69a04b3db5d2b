/*
 * Makes a click on its object hide the last popup in the popup container.
 */
#include "game/Game/Popup/Base/ButtonCloseLastPopup.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace ZK_Popup {

void ButtonCloseLastPopup::Register(engine::Registry& r) {
  r.Add<ButtonCloseLastPopup, engine::Component>("ZK_Popup::ButtonCloseLastPopup");
}

void ButtonCloseLastPopup::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
  // With no container there is nothing to close, and the click has no effect.
  if (ZKPopupContainer* container = ZKPopupContainer::Instance()) container->HideLastPopup();
}

}  // namespace ZK_Popup
