/*
 * Registers the callback list and the method that runs it, so both can be reached by name.
 */
#include "game/Game/Popup/Base/PopupBackAction.h"

#include "engine/reflect/Registry.h"

namespace ZK_Popup {

void PopupBackAction::Register(engine::Registry& r) {
  r.Add<PopupBackAction, engine::Component>("ZK_Popup::PopupBackAction")
      .Field("_onBackEvent", &PopupBackAction::_onBackEvent)
      .Method("OnBack", &PopupBackAction::OnBack);
}

}  // namespace ZK_Popup
