#pragma once
// Turns its object by a fixed amount every frame (per frame, not per second).

#include "engine/core/Component.h"

class RotateLoop : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override { _isUpdate = true; }
  void OnDisable() override { _isUpdate = false; }
  void Update() override;

  engine::Vector3 _value;
  bool _isUpdate = false;
};
