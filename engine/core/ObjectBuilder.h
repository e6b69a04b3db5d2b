#pragma once
// The one way code outside the core builds objects for a world: dormant trees (no
// lifecycle runs) that come to life together once complete, and data assets by path.
// Loaders use it instead of reaching into the core classes.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Asset;
class Component;
class GameObject;
class Object;
class World;

class ObjectBuilder {
 public:
  explicit ObjectBuilder(World& world) : world_(world) {}

  World& world() const { return world_; }

  // A dormant object with its transform (a RectTransform for UI objects).
  GameObject* NewObject(const std::string& name, bool rectTransform);
  void SetActiveSelf(GameObject* go, bool active);
  Component* AddComponent(GameObject* go, std::unique_ptr<Component> component, bool enabled);
  // Appends a dormant child after the parent's earlier children.
  void SetParent(GameObject* child, GameObject* parent);
  // Drops a dormant tree that never came to life.
  void DestroyTree(GameObject* root);
  // Moves every child of one dormant object under another, after its own children.
  void MoveChildren(GameObject* from, GameObject* to);
  // The dormant object's components become exactly `order` (its transform first and
  // always kept); components left out are dropped, as if never added.
  void SetComponents(GameObject* go, const std::vector<Component*>& order);
  void SetEnabled(Component* component, bool enabled);

  // An asset being read: it belongs to this world and knows its path before it is adopted.
  void PrepareAsset(Asset& asset, const std::string& path);
  // The world takes a finished asset; its OnEnable runs.
  Asset* AdoptAsset(std::unique_ptr<Asset> asset);
  // A resource (sprite, clip) that a loader owns but that belongs to this world.
  void AttachResource(Object& resource);
  // References to a discarded object compare equal to none from now on.
  static void MarkDead(Object& object);

 private:
  World& world_;
};

}  // namespace engine
