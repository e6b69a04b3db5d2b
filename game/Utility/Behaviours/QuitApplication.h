#pragma once
// Ends the game when an authored callback list asks (the quit popup's yes).

#include "engine/core/Component.h"

class QuitApplication : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void _Inspector_Quit();
};
