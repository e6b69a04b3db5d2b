#pragma once
// Shows a popup when its own object is clicked (or from authored callbacks), after an
// optional delay in game time. Sits on an object with a button, which takes the click.

#include <string>

#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"

namespace ZK_Popup {

class ZKPopupOpen : public engine::Component, public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void OnPointerClick(const engine::PointerEventData& eventData) override;
  void In_Open_Popup();

  std::string popupId;
  float delayedOpen = 0;

 private:
  void OpenPopup();
  engine::Routine DelayedOpen();
};

}  // namespace ZK_Popup
