#pragma once
// Base of everything authored data can refer to, and the weak handle that refers to it.

#include <cassert>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class World;
class TypeInfo;
class Registry;

// Shared between an object and every handle to it; outlives the object.
struct ObjectControl {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int GetInstanceID() const { return instanceId_; }
  bool IsAlive() const { return control_->alive; }
  const std::shared_ptr<ObjectControl>& Control() const { return control_; }

  // The registered type of the most derived class; null for unregistered types.
  const TypeInfo* GetTypeInfo() const;
  World& world() const { return *world_; }
  bool HasWorld() const { return world_ != nullptr; }

  // The i-th object a reference to this one may stand for, null past the last: a scene
  // object stands for its components in add order, a component for its scene object.
  // Authored references that name one type and find another look here.
  virtual Object* StandIn(size_t /*i*/) const { return nullptr; }

 protected:
  friend class World;
  friend class ObjectBuilder;
  void MarkDead() { control_->alive = false; }
  void AttachWorld(World* w) { world_ = w; }

 private:
  std::string name_;
  int instanceId_;
  World* world_ = nullptr;
  std::shared_ptr<ObjectControl> control_;
};

// Weak handle: reads as none once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) control_ = static_cast<const Object*>(p)->Control();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.Get()) {
    if (ptr_) control_ = other.Control();
  }

  T* Get() const { return control_ && control_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* p = Get();
    assert(p && "dereferencing a dead or empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  const std::shared_ptr<ObjectControl>& Control() const { return control_; }
  void Reset() {
    ptr_ = nullptr;
    control_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  // Cast down; none when the object is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectControl> control_;
};

}  // namespace engine
