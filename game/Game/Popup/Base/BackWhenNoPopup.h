#pragma once
// Passes the back key on to the screen only when no popup is shown: the back handler
// also runs its list when the top popup refuses the key, and a refusing popup must stay
// in front of the screen it belongs to.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_Popup {

class BackWhenNoPopup : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void In_Back();

  engine::CallbackList<> _onBackEvent;
};

}  // namespace ZK_Popup
