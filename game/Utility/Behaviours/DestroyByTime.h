#pragma once
// Removes its object some seconds after its first frame, or (with hideObject) hides it
// that long after each time it is shown.

#include "engine/core/Component.h"

class DestroyByTime : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;

  // A destruction already scheduled keeps the delay it was scheduled with.
  void SetTime(float time) { destroyTime = time; }

  bool hideObject = false;
  float destroyTime = 3.0f;
  float elapsedTime = 0;

 private:
  engine::Routine DestroyLater(unsigned wait);

  // When the object goes, in scaled game time; negative while none is scheduled. Kept
  // across hiding, which ends the routine that waits for it.
  double _destroyAt = -1;
  unsigned _wait = 0;  // the waiting routine that counts; an older one stands down
};
