#pragma once
// Closes the top popup from authored callbacks.

#include "engine/core/Component.h"

namespace ZK_Popup {

class CloseLastPopup : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnCloseLastPopup();
};

}  // namespace ZK_Popup
