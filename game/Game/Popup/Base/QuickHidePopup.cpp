/*
 * Polls the Escape key in Update and gives each press exactly one outcome, tried in order: the top
 * popup's own back action, closing that popup, or the fallback callback list.
 */
#include "game/Game/Popup/Base/QuickHidePopup.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "game/Game/Popup/Base/PopupBackAction.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"

void QuickHidePopup::Register(engine::Registry& r) {
  r.Add<QuickHidePopup, engine::Component>("QuickHidePopup")
      .Field("_onNoPopupOpenEvent", &QuickHidePopup::_onNoPopupOpenEvent);
}

void QuickHidePopup::Update() {
  if (engine::Input::Of(world()).GetKeyDown(engine::KeyCode::Escape)) BackButtonPress();
}

void QuickHidePopup::BackButtonPress() {
  ZK_Popup::ZKPopupContainer* container = ZK_Popup::ZKPopupContainer::Instance();
  ZK_Popup::ZKPopup* top = container ? container->LastPopup() : nullptr;
  // A popup that says what back means on it (rather than being closed) decides.
  if (auto* action = top ? top->GetComponent<ZK_Popup::PopupBackAction>() : nullptr;
      action && action->isActiveAndEnabled()) {
    action->OnBack();
    return;
  }
  // A non-null top implies a non-null container. A popup with prevBackClicked set falls through to
  // the list below, although it is still open.
  if (top && !top->PreventBackClicked()) {
    container->HideLastPopup();
    return;
  }
  _onNoPopupOpenEvent.Invoke();
}
