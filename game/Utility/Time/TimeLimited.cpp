/*
 * Counts time up towards TimeLimit and reports it through callback lists. Nothing runs until Play
 * or Paused(false) clears isPaused, which starts out true. Reaching the limit puts the countdown
 * back in the state Stop leaves: elapsed time 0 and paused.
 */
#include "game/Utility/Time/TimeLimited.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace ZK_Time {

void TimeLimited::Register(engine::Registry& r) {
  using Self = TimeLimited;
  r.Add<Self, engine::Component>("ZK_Time::TimeLimited")
      .Field("TimeLimit", &Self::TimeLimit)
      .Field("elapsedTime", &Self::elapsedTime)
      .Field("isPaused", &Self::isPaused)
      .Field("onElapsedTimeEvent", &Self::onElapsedTimeEvent)
      .Field("onRemainTimeEvent", &Self::onRemainTimeEvent)
      .Field("onTimeLimitReachedEvent", &Self::onTimeLimitReachedEvent)
      // Both: a binding with an "arg" gets Play(limit), one without gets Play().
      .Action("Play", [](Self& t) { t.Play(); })
      .Setter<float>("Play", [](Self& t, float limit) { t.Play(limit); })
      .Method("Paused", &Self::Paused)
      .Method("Stop", &Self::Stop);
}

void TimeLimited::Update() {
  if (isPaused) return;
  elapsedTime += world().time().deltaTime;
  if (elapsedTime >= TimeLimit) {
    // Reset before the callbacks run, so one of them can call Play and its new countdown is kept.
    // The final frame sends no elapsed or remaining time, so with a limit of 10, reaching 10.01
    // never reports -0.01.
    elapsedTime = 0;
    isPaused = true;
    onTimeLimitReachedEvent.Invoke();
    return;
  }
  onElapsedTimeEvent.Invoke(elapsedTime);
  onRemainTimeEvent.Invoke(TimeLimit - elapsedTime);
}

void TimeLimited::Play() {
  isPaused = false;
  SetEnabled(true);
  elapsedTime = 0;
}

void TimeLimited::Play(float newTimeLimit) {
  TimeLimit = newTimeLimit;
  isPaused = false;
  elapsedTime = 0;
}

// After Stop or a reached limit, passing false runs the countdown again from 0 with the same
// limit.
void TimeLimited::Paused(bool paused) { isPaused = paused; }

void TimeLimited::Stop() {
  elapsedTime = 0;
  isPaused = true;
}

}  // namespace ZK_Time
