#include "game/Game/Popup/Base/ZKPopupOpen.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace ZK_Popup {

void ZKPopupOpen::Register(engine::Registry& r) {
  r.Add<ZKPopupOpen, engine::Component>("ZK_Popup::ZKPopupOpen")
      .Field("popupId", &ZKPopupOpen::popupId)
      .Field("delayedOpen", &ZKPopupOpen::delayedOpen)
      .Method("In_Open_Popup", &ZKPopupOpen::In_Open_Popup);
}

void ZKPopupOpen::OnPointerClick(const engine::PointerEventData& /*eventData*/) { OpenPopup(); }

void ZKPopupOpen::In_Open_Popup() { OpenPopup(); }

void ZKPopupOpen::OpenPopup() {
  if (popupId.empty()) return;
  // Each click gets its own routine; a popup already on top is not shown twice.
  StartRoutine(DelayedOpen());
}

engine::Routine ZKPopupOpen::DelayedOpen() {
  if (delayedOpen > 0) co_await engine::WaitForSeconds{delayedOpen};
  if (ZKPopupContainer* container = ZKPopupContainer::Instance()) container->Show(popupId);
}

}  // namespace ZK_Popup
