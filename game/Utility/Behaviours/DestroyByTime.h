#pragma once
// Removes its object some seconds after its first frame, or (with hideObject) hides it
// that long after each time it is shown.

#include "engine/core/Component.h"

class DestroyByTime : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnEnable() override { elapsedTime = 0; }
  void FixedUpdate() override;

  // A destruction already scheduled keeps the delay it was scheduled with.
  void SetTime(float time) { destroyTime = time; }

  bool hideObject = false;
  float destroyTime = 3.0f;
  float elapsedTime = 0;

 private:
  engine::Routine DestroyLater(float seconds);
};
