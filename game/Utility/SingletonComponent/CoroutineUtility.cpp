/*
 * Starts delayed tasks as routines on a component the caller supplies, and remembers that
 * component per world. Both public calls record it before testing whether its object is active, so
 * behaviour() also reports a component whose task was dropped.
 */
#include "game/Utility/SingletonComponent/CoroutineUtility.h"

#include "engine/core/World.h"

namespace {
struct LastBehaviour {
  engine::Ref<engine::Component> behaviour;
};
}  // namespace

engine::Component* CoroutineUtility::behaviour() {
  engine::World* w = engine::World::Current();
  return w ? w->Statics<LastBehaviour>().behaviour.Get() : nullptr;
}

void CoroutineUtility::Schedule(engine::Component* newBehaviour, float delay, Task task) {
  if (!newBehaviour) return;
  newBehaviour->world().Statics<LastBehaviour>().behaviour = engine::Ref<engine::Component>(newBehaviour);
  if (!newBehaviour->gameObject()->activeInHierarchy()) return;  // dropped, as an inactive object runs no routine
  newBehaviour->StartRoutine(DoTask(std::move(task), delay));
}

void CoroutineUtility::StopSchedule(engine::Component* newBehaviour) {
  if (!newBehaviour) return;
  newBehaviour->world().Statics<LastBehaviour>().behaviour = engine::Ref<engine::Component>(newBehaviour);
  if (!newBehaviour->gameObject()->activeInHierarchy()) return;
  newBehaviour->StopAllRoutines();
}

// The task is taken by value so that the coroutine frame owns it throughout the wait, after
// Schedule has returned.
engine::Routine CoroutineUtility::DoTask(Task task, float delay) {
  co_await engine::WaitForSeconds{delay};
  if (task) task();
}
