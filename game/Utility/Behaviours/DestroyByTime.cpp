/*
 * Destroys or hides its object after a delay, with hideObject choosing the path. Start handles
 * destruction, directly or through a routine, while FixedUpdate handles hiding by adding up fixed
 * steps.
 */
#include "game/Utility/Behaviours/DestroyByTime.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void DestroyByTime::Register(engine::Registry& r) {
  r.Add<DestroyByTime, engine::Component>("DestroyByTime")
      .Field("hideObject", &DestroyByTime::hideObject)
      .Field("destroyTime", &DestroyByTime::destroyTime)
      .Method("SetTime", &DestroyByTime::SetTime);
}

void DestroyByTime::Start() {
  if (hideObject) return;
  if (destroyTime <= 0)
    world().Destroy(gameObject());  // at the end of this frame
  else
    StartRoutine(DestroyLater(destroyTime));
}

engine::Routine DestroyByTime::DestroyLater(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  world().Destroy(gameObject());
}

void DestroyByTime::FixedUpdate() {
  if (!hideObject) return;
  // With a fixed step of 0.02, a delay of 3 seconds takes about 150 steps.
  elapsedTime += world().time().fixedDeltaTime;
  if (elapsedTime >= destroyTime) {
    gameObject()->SetActive(false);
    elapsedTime = 0;
  }
}
