/*
 * Multiplies the local rotation by the same Euler step on each Update while the enable flag is
 * set.
 */
#include "game/Utility/Behaviours/RotateLoop.h"

#include "engine/reflect/Registry.h"

void RotateLoop::Register(engine::Registry& r) {
  r.Add<RotateLoop, engine::Component>("RotateLoop").Field("_value", &RotateLoop::_value);
}

void RotateLoop::Update() {
  if (!_isUpdate) return;
  transform()->SetLocalRotation(transform()->localRotation() * engine::Quaternion::Euler(_value));
}
