/*
 * Each option forwards to the engine by handle and returns this same Tween, which stores no option
 * itself.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Object.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

Tween& Tween::SetDelay(float seconds) {
  engine_->SetDelay(handle_, seconds);
  return *this;
}

// A new curve on a moving tween keeps the elapsed time, so its value may jump.
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  engine_->SetEase(handle_, ease, overshootOrAmplitude, period);
  return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
  engine_->SetUpdate(handle_, independentOfTimeScale);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  engine_->OnComplete(handle_, std::move(callback));
  return *this;
}

// Shared ownership keeps the alive flag readable for Update after the object dies.
Tween& Tween::SetTarget(std::shared_ptr<ObjectControl> target) {
  engine_->SetTarget(handle_, std::move(target));
  return *this;
}

}  // namespace engine
