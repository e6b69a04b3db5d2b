/*
 * Implements the scene node: activation, walks over the transform tree, and taking ownership of
 * components. Lifecycle work starts only when the object has a world and is not dormant, so a tree
 * still being built merely records its flags and components.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

Object* GameObject::StandIn(size_t i) const {
  // The liveness test comes first, so dead components do not use up `i`: with the first one dead,
  // 0 yields the second.
  for (auto& c : components_)
    if (c->IsAlive() && i-- == 0) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (HasWorld() && !dormant_) world().RefreshActive(this);
}

int GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildObject(int index) const {
  Transform* t = transform_->GetChild(index);
  return t ? t->gameObject() : nullptr;
}

Scene* GameObject::scene() const {
  const Transform* t = transform_;
  while (t && t->parent()) t = t->parent();
  return t ? t->gameObject()->scene_ : nullptr;
}

Component* GameObject::AddComponentOwned(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  if (raw->name().empty()) raw->SetName(name());
  if (HasWorld()) raw->AttachWorld(&world());
  components_.push_back(std::move(c));
  if (HasWorld() && !dormant_) {
    World& w = world();
    w.RegisterComponent(raw);
    if (activeInHierarchy_) {
      raw->awoken_ = true;
      raw->Awake();
      // Tested after Awake, which may itself have disabled the component or deactivated the
      // object.
      if (raw->enabled_ && activeInHierarchy_) w.EnableComponent(raw);
    }
  }
  return raw;
}

}  // namespace engine

#include "engine/reflect/Registry.h"

namespace engine {
void GameObject::Register(Registry& r) {
  r.Add<GameObject, Object>("GameObject").Method("SetActive", &GameObject::SetActive);
}
}  // namespace engine
