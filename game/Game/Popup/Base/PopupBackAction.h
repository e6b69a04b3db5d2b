#pragma once
// What the back key means on this popup when closing it would strand the player (a lost
// level behind "wrong" has nothing else to press): the back key runs this list instead.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_Popup {

class PopupBackAction : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnBack() { _onBackEvent.Invoke(); }

  engine::CallbackList<> _onBackEvent;
};

}  // namespace ZK_Popup
