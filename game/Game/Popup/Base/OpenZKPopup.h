#pragma once
// Shows a popup from authored callbacks.

#include <string>

#include "engine/core/Component.h"

namespace ZK_Popup {

class OpenZKPopup : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnOpenPopup();

  std::string _popupId;
};

}  // namespace ZK_Popup
