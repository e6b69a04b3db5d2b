#pragma once
// The back key (Escape, which is also the phone's back button) closes the top popup
// unless that popup refuses it; when it closes nothing, the authored list runs. A popup
// with a PopupBackAction runs that instead of closing.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class QuickHidePopup : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Update() override;

  engine::CallbackList<> _onNoPopupOpenEvent;

 private:
  void BackButtonPress();
};
