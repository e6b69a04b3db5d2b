#pragma once
// A countdown: while running it reports the elapsed and the remaining time every frame,
// and when the limit is reached it stops and says so.

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace ZK_Time {

class TimeLimited : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Update() override;

  // Starts over from 0 and enables the component.
  void Play();
  // Starts over from 0 with a new limit; a disabled component stays disabled.
  void Play(float newTimeLimit);
  // Holds or goes on; the elapsed time is kept.
  void Paused(bool isPaused);
  void Stop();

  float TimeLimit = 10;
  float elapsedTime = 0;
  bool isPaused = true;
  engine::CallbackList<float> onElapsedTimeEvent;
  engine::CallbackList<float> onRemainTimeEvent;
  engine::CallbackList<> onTimeLimitReachedEvent;
};

}  // namespace ZK_Time
