#pragma once
// A behaviour attached to one GameObject; the World calls its lifecycle hooks.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/ComponentHooks.h"
#include "engine/core/ComponentPool.h"
#include "engine/core/Routine.h"

namespace engine {
class Registry;

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  static void Register(Registry& r);
  ~Component() override;

  // Every component lives in the component pool; see ComponentPool.
  static void* operator new(std::size_t size) { return ComponentPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { ComponentPool::Release(p, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  // A reference to a component stands for its scene object.
  Object* StandIn(size_t i) const override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks; see the World for the order in which they run.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnGUI() {}
  virtual void OnRectTransformDimensionsChange() {}

  // Timed routines run on this component's object and end when it is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed invocation of a registered method by name (scaled time).
  bool Invoke(const std::string& method, float seconds);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;

  template <class T>
  T* GetComponent() const;

  // Marks a floor above keeps about this component's type (which of its interfaces it
  // has), worked out on first look, so a walk over many components on every pointer move
  // casts none of them. 0 until then; the type never changes once it is made.
  std::uint32_t typeMarks() const { return typeMarks_; }
  void SetTypeMarks(std::uint32_t marks) const { typeMarks_ = marks; }

 private:
  friend class World;
  friend class ObjectBuilder;
  friend class GameObject;
  friend class RoutineScheduler;
  template <class T>
  friend std::unique_ptr<T> MakeComponent();
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroying_ = false;
  bool destroyedCalled_ = false;
  bool liveRegistered_ = false;
  size_t liveIndex_ = 0;             // slot in the world's list of live components
  std::uint8_t hooks_ = kEveryHook;  // the frame hooks its type overrides
  bool isRect_ = false;              // a RectTransform: the layout step looks at these only
  mutable std::uint32_t typeMarks_ = 0;
  OwnedRoutines routines_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
class Registry;
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace engine
