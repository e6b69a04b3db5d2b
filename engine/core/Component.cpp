/*
 * Passes a component's requests for enabling, routines and delayed calls on to its World, and
 * drops its routines when it is destroyed. The component keeps the flags, while the World and its
 * scheduler do the work, so most methods first check that a world is there.
 */
#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

Component::~Component() {
  // A dead owner is never touched again. With the scheduler gone, nothing can touch it.
  if (routines_.empty() || !HasWorld()) return;
  if (RoutineScheduler* routines = world().routinesIfAlive()) routines->ForgetOwner(this);
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

Object* Component::StandIn(size_t i) const { return i == 0 ? gameObject_ : nullptr; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  // Stored before the early return: a change made while the object is inactive is remembered,
  // though the World is not called for it.
  enabled_ = value;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !HasWorld()) return;
  if (value)
    world().EnableComponent(this);
  else
    world().DisableComponent(this);
}

// Not the same as enabled_, which can be true while the object is inactive.
bool Component::isActiveAndEnabled() const { return enabledState_; }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !HasWorld()) {
    if (HasWorld())
      world().log().LogError("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};  // the routine frame is destroyed with `routine`
  }
  return world().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // Goes through the handle's own scheduler, so a handle without one is ignored and no world is
  // needed.
  if (RoutineScheduler* routines = handle.scheduler()) routines->Stop(handle.id(), this);
}

void Component::StopAllRoutines() {
  if (routines_.empty() || !HasWorld()) return;
  world().routines().StopAll(this);
}

bool Component::Invoke(const std::string& method, float seconds) { return world().Invoke(this, method, seconds); }
void Component::CancelInvoke() { world().CancelInvoke(this); }
void Component::CancelInvoke(const std::string& method) { world().CancelInvoke(this, &method); }
bool Component::IsInvoking() const { return world().IsInvoking(this); }

}  // namespace engine

#include "engine/reflect/Registry.h"

namespace engine {
void Component::Register(Registry& r) {
  // Makes SetEnabled reachable by the name "set_enabled", as in an authored callback binding.
  r.Add<Component, Object>("Component").Method("set_enabled", &Component::SetEnabled);
}
}  // namespace engine
