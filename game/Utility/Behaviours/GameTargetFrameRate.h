#pragma once
// Sets the application's target frame rate on its first frame.

#include "engine/core/Component.h"

class GameTargetFrameRate : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;

  int _targetFrameRate = 60;
};
