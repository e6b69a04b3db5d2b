#pragma once
// A node of a scene: name, active flag, one transform, components in add order.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/ComponentHooks.h"

namespace engine {
class Registry;

class Component;
class Transform;
class Scene;

class GameObject : public Object {
 public:
  GameObject();
  static void Register(Registry& r);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  Scene* scene() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // A reference to a scene object stands for its live components, in add order.
  Object* StandIn(size_t i) const override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Self first, then children depth first; includeInactive as in most engines.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  template <class T>
  T* AddComponent() {
    auto owned = MakeComponent<T>();
    T* raw = owned.get();
    AddComponentOwned(std::move(owned));
    return raw;
  }
  Component* AddComponentOwned(std::unique_ptr<Component> c);

  int ChildCount() const;
  GameObject* ChildObject(int index) const;

  // Loaded from a template file and never part of a running scene.
  bool isTemplate() const { return dormant_; }

 private:
  friend class World;
  friend class ObjectBuilder;
  friend class Transform;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dormant_ = true;  // no lifecycle until the World brings it to life
  bool destroyQueued_ = false;
  Scene* scene_ = nullptr;  // for roots; children follow their root
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < ChildCount(); ++i) {
    GameObject* child = ChildObject(i);
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}
}  // namespace engine
