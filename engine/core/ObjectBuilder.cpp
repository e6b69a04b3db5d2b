/*
 * Assembles object trees and assets for a World, writing private fields directly as a friend. New
 * objects are dormant, so flags and parent links are set without the refresh a live object would
 * need. An asset is given its world and path by PrepareAsset, then handed over through AdoptAsset,
 * which reads that path.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Asset.h"
#include "engine/core/World.h"

namespace engine {

GameObject* ObjectBuilder::NewObject(const std::string& name, bool rectTransform) {
  return world_.NewDormantObject(name, rectTransform);
}

void ObjectBuilder::SetActiveSelf(GameObject* go, bool active) { go->activeSelf_ = active; }

Component* ObjectBuilder::AddComponent(GameObject* go, std::unique_ptr<Component> component, bool enabled) {
  // Set first, because AddComponentOwned reads the flag when the object is already live.
  component->enabled_ = enabled;
  return go->AddComponentOwned(std::move(component));
}

// Only adds links, so the child must have no parent yet: an earlier parent's list would still hold
// it.
void ObjectBuilder::SetParent(GameObject* child, GameObject* parent) {
  child->transform()->parent_ = parent->transform();
  parent->transform()->children_.push_back(child->transform());
}

void ObjectBuilder::DestroyTree(GameObject* root) { world_.DestroyDormantTree(root); }

void ObjectBuilder::MoveChildren(GameObject* from, GameObject* to) {
  // Both directions of each link are rewritten and the order is kept. `from` and `to` must differ,
  // since the loop appends to one list while reading the other.
  for (Transform* t : from->transform()->children_) {
    t->parent_ = to->transform();
    to->transform()->children_.push_back(t);
  }
  from->transform()->children_.clear();
}

void ObjectBuilder::SetComponents(GameObject* go, const std::vector<Component*>& order) {
  std::vector<std::unique_ptr<Component>> kept;
  kept.push_back(std::move(go->components_.front()));  // the transform
  // A moved-out slot becomes null, so a component listed twice is kept once, and whatever is still
  // non-null afterwards is what gets dropped.
  for (Component* want : order)
    for (auto& c : go->components_)
      if (c && c.get() == want && want != kept.front().get()) kept.push_back(std::move(c));
  for (auto& dropped : go->components_)
    if (dropped) dropped->MarkDead();
  go->components_ = std::move(kept);
}

void ObjectBuilder::SetEnabled(Component* component, bool enabled) { component->enabled_ = enabled; }

void ObjectBuilder::PrepareAsset(Asset& asset, const std::string& path) {
  asset.AttachWorld(&world_);
  asset.path_ = path;
}

Asset* ObjectBuilder::AdoptAsset(std::unique_ptr<Asset> asset) {
  // Copied first, because the next call gives the asset away.
  const std::string path = asset->path();
  Asset* raw = world_.AdoptAsset(std::move(asset), path);
  raw->OnEnable();
  return raw;
}

void ObjectBuilder::AttachResource(Object& resource) { resource.AttachWorld(&world_); }

void ObjectBuilder::MarkDead(Object& object) { object.MarkDead(); }

}  // namespace engine
