#pragma once
// The terms and policy panel: open and close run authored callbacks, and one control
// opens the authored web address. Not managed by the popup stack.

#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class TermAndPolicyPopup : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Open();
  void Close();
  void OnOpenLink();

  // The real address is authored.
  std::string url = "https://www.example.com";
  engine::CallbackList<> _onOpenEvent;
  engine::CallbackList<> _onCloseEvent;
};
