/*
 * Runs a popup's authored callbacks at start, show and hide. Show also activates the object, while
 * Hide leaves it active, so leaving the screen depends on what onHideEvent does.
 */
#include "game/Game/Popup/Base/ZKPopup.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace ZK_Popup {

void ZKPopup::Register(engine::Registry& r) {
  r.Add<ZKPopup, ZK_Auto_Inject_Components::AutoInjectComponents>("ZK_Popup::ZKPopup")
      .Field("popupId", &ZKPopup::popupId)
      .Field("prevBackClicked", &ZKPopup::prevBackClicked)
      .Field("onStartEvent", &ZKPopup::onStartEvent)
      .Field("onShowEvent", &ZKPopup::onShowEvent)
      .Field("onHideEvent", &ZKPopup::onHideEvent);
}

void ZKPopup::Start() { onStartEvent.Invoke(); }

void ZKPopup::Show(const engine::Payload& /*data*/) {
  // Comes before the callbacks so they run on an active object, even when an earlier hide
  // deactivated this reused instance.
  gameObject()->SetActive(true);
  onShowEvent.Invoke();
}

void ZKPopup::Hide(const engine::Payload& /*data*/) { onHideEvent.Invoke(); }

}  // namespace ZK_Popup
