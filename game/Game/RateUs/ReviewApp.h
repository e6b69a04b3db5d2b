#pragma once
// Opens the game's store page; one address serves every platform.

#include <string>

#include "engine/core/Component.h"

class ReviewApp : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnRateUsClicked();

  std::string linkRateUsAndroid;
};
