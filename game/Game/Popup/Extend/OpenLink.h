#pragma once
// Opens an authored web address.

#include <string>

#include "engine/core/Component.h"

class OpenLink : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnOpenLink();

  // The real address is authored.
  std::string url = "https://www.example.com";
};
