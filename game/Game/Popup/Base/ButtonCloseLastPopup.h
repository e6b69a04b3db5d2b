#pragma once
// Closes the top popup when its own object is clicked. Sits on an object with a
// button, which takes the click.

#include "engine/core/Component.h"
#include "engine/input/IPointerClickHandler.h"

namespace ZK_Popup {

class ButtonCloseLastPopup : public engine::Component, public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void OnPointerClick(const engine::PointerEventData& eventData) override;
};

}  // namespace ZK_Popup
