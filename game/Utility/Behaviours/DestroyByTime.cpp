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
  if (destroyTime <= 0) {
    world().Destroy(gameObject());  // at the end of this frame
    return;
  }
  _destroyAt = world().time().timeD + destroyTime;
  StartRoutine(DestroyLater(++_wait));
}

void DestroyByTime::OnEnable() {
  elapsedTime = 0;
  if (_destroyAt < 0) return;
  // Shown again: the destruction asked for on the first frame still comes when it was due,
  // and one due while hidden comes now, before the object is drawn again.
  if (world().time().timeD >= _destroyAt) {
    ++_wait;
    gameObject()->SetActive(false);
    world().Destroy(gameObject());
    return;
  }
  StartRoutine(DestroyLater(++_wait));
}

engine::Routine DestroyByTime::DestroyLater(unsigned wait) {
  const double left = _destroyAt - world().time().timeD;
  if (left > 0) co_await engine::WaitForSeconds{static_cast<float>(left)};
  if (wait == _wait) world().Destroy(gameObject());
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
