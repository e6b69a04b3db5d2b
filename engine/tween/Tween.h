#pragma once
// What TweenEngine::To returns: a handle plus its engine, so options chain right after
// creation:
//   engine.To(get, set, 1.0f, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete(done);
// Keep the TweenHandle (it converts implicitly), not the Tween: a Tween points at its
// engine and must not outlive it. On a tween that has already finished every option is
// ignored.

#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenEngine;
struct ObjectControl;

class Tween {
 public:
  Tween(TweenEngine& engine, TweenHandle handle) : engine_(&engine), handle_(handle) {}

  // Wait before moving; the start value is sampled when the wait ends. Has no effect
  // once the tween has started moving.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);
  // true: advance on unscaled time, so a paused game (time scale 0) does not stop it.
  Tween& SetUpdate(bool independentOfTimeScale);
  // The single completion callback; a second call replaces the first.
  Tween& OnComplete(std::function<void()> callback);
  // Drop the tween silently once this object dies.
  Tween& SetTarget(std::shared_ptr<ObjectControl> target);

  TweenHandle handle() const { return handle_; }
  operator TweenHandle() const { return handle_; }

 private:
  TweenEngine* engine_;
  TweenHandle handle_;
};

}  // namespace engine
