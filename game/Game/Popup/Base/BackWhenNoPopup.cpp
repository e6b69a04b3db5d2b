/*
 * Runs the authored back list unless the popup container reports a last popup.
 */
#include "game/Game/Popup/Base/BackWhenNoPopup.h"

#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

namespace ZK_Popup {

void BackWhenNoPopup::Register(engine::Registry& r) {
  r.Add<BackWhenNoPopup, engine::Component>("ZK_Popup::BackWhenNoPopup")
      .Field("_onBackEvent", &BackWhenNoPopup::_onBackEvent)
      .Method("In_Back", &BackWhenNoPopup::In_Back);
}

void BackWhenNoPopup::In_Back() {
  ZKPopupContainer* stack = ZKPopupContainer::InstanceOrNull();
  // A missing container counts as no popup shown, so the back list still runs in scenes without
  // one.
  if (stack && stack->LastPopup()) return;
  _onBackEvent.Invoke();
}

}  // namespace ZK_Popup
