#pragma once
// Runs a parameterless task after a delay (scaled time) as a routine of a given component.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CoroutineUtility {
 public:
  using Task = std::function<void()>;

  static void Schedule(engine::Component* newBehaviour, float delay, Task task);
  // Stops every routine of that component, not only scheduled tasks.
  static void StopSchedule(engine::Component* newBehaviour);
  // The component of the last Schedule or StopSchedule call.
  static engine::Component* behaviour();

 private:
  static engine::Routine DoTask(Task task, float delay);
};
