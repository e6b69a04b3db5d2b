// The world's object lifecycle: creation, activation, cloning and destruction.
#include <algorithm>
#include <functional>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

// Lookup from originals to their copies while a tree is cloned. A pointer to something outside the
// tree has no entry and comes back unchanged, so a clone goes on sharing whatever its original
// referred to outside itself.
class TreeCloneMap : public CloneContext {
 public:
  std::unordered_map<Object*, Object*> map;
  Object* Map(Object* o) const override {
    if (!o) return nullptr;
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  }
};
}  // namespace

// ---------------------------------------------------------------- objects

GameObject* World::NewDormantObject(const std::string& name, bool rectTransform) {
  // The transform is made first and so takes index 0 of components_, which Instantiate relies on.
  // objects_ takes ownership and the raw pointer is only a handle; nothing here gives the object a
  // scene or registers its components.
  auto go = std::make_unique<GameObject>();
  go->SetName(name);
  go->AttachWorld(this);
  std::unique_ptr<Component> t;
  if (rectTransform)
    t = MakeComponent<RectTransform>();
  else
    t = MakeComponent<Transform>();
  go->transform_ = static_cast<Transform*>(t.get());
  GameObject* raw = go.get();
  raw->AddComponentOwned(std::move(t));
  objects_[raw] = std::move(go);
  return raw;
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent, bool rectTransform) {
  GameObject* go = NewDormantObject(name, rectTransform);
  // Must be cleared before RefreshActive, which keeps a dormant object inactive whatever its own
  // flag says.
  go->dormant_ = false;
  if (parent)
    go->transform()->SetParent(parent, false);
  else
    AttachRoot(go, activeScene_);
  RegisterComponent(go->transform());
  RefreshActive(go);
  return go;
}

// liveActive_ runs parallel to live_, while the hook lists and rects_ hold positions in live_
// rather than pointers, so the order of live_ cannot change without updating them too. A second
// registration of the same component is a no-op.
void World::RegisterComponent(Component* c) {
  if (c->liveRegistered_) return;
  c->liveRegistered_ = true;
  c->liveIndex_ = live_.size();
  c->isRect_ = dynamic_cast<RectTransform*>(c) != nullptr;
  const auto at = static_cast<std::uint32_t>(live_.size());
  live_.push_back(c);
  liveActive_.push_back(c->started_ && c->enabledState_);
  // Each of the four low bits of hooks_ selects one list: a value of 5 (binary 101) puts the
  // component in withHook_[0] and withHook_[2].
  for (int h = 0; h < 4; ++h)
    if (c->hooks_ & (1 << h)) withHook_[h].push_back(at);
  if (c->isRect_) rects_.push_back(at);
}

// Works in two passes: the whole tree is made non-dormant and registered before RefreshActive runs
// the first Awake, so an Awake never meets a half-registered tree.
void World::BringToLife(GameObject* root) {
  std::function<void(GameObject*)> wake = [&](GameObject* go) {
    go->dormant_ = false;
    for (auto& c : go->components_) RegisterComponent(c.get());
    for (Transform* t : go->transform()->children_) wake(t->gameObject());
  };
  wake(root);
  RefreshActive(root);
}

// Runs no OnDisable or OnDestroy and leaves the live lists alone, so it suits only trees that were
// never brought to life. Everything is marked dead and the root unlinked from its parent before
// the memory goes.
void World::DestroyDormantTree(GameObject* root) {
  std::function<void(GameObject*)> collect = [&](GameObject* go) {
    for (Transform* t : go->transform()->children_) collect(t->gameObject());
    go->MarkDead();
    for (auto& c : go->components_) c->MarkDead();
  };
  collect(root);
  if (root->transform()->parent_) {
    auto& sib = root->transform()->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), root->transform()), sib.end());
  }
  ForgetTree(root);
}

// Frees the objects, since objects_ owns them. Children go first because they are reached through
// the parent's transform; go dangles once this returns.
void World::ForgetTree(GameObject* go) {
  auto kids = go->transform()->children_;
  for (Transform* t : kids) ForgetTree(t->gameObject());
  objects_.erase(go);
}

void World::AttachRoot(GameObject* go, Scene* scene) {
  if (go->dormant_ && !scene) return;  // template roots belong to no scene
  if (!scene) scene = activeScene_;
  // Leaving the old list first keeps an object in at most one scene's roots, and listed there
  // once.
  DetachRoot(go);
  go->scene_ = scene;
  scene->roots_.push_back(go);
}

void World::DetachRoot(GameObject* go) {
  if (!go->scene_) return;
  auto& r = go->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), go), r.end());
  go->scene_ = nullptr;
}

int World::RootSiblingIndex(const GameObject* go) const {
  if (!go->scene_) return 0;
  auto& r = go->scene_->roots_;
  return static_cast<int>(std::find(r.begin(), r.end(), go) - r.begin());
}

// The index counts positions in the list without go. With roots A, B, C, moving A to 5 leaves B,
// C, clamps 5 to 2 and gives B, C, A; a negative index puts it first.
void World::SetRootSiblingIndex(GameObject* go, int index) {
  if (!go->scene_) return;
  auto& r = go->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), go), r.end());
  index = std::clamp(index, 0, static_cast<int>(r.size()));
  r.insert(r.begin() + index, go);
}

void World::OnParentChanged(GameObject* go) {
  if (!go->dormant_) RefreshActive(go);
}

// Returns a snapshot, with the persistent scene's roots last, so callers may change the scenes
// while walking it.
std::vector<GameObject*> World::AllRoots() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    if (!s->persistent_) out.insert(out.end(), s->roots_.begin(), s->roots_.end());
  out.insert(out.end(), persistentScene_->roots_.begin(), persistentScene_->roots_.end());
  return out;
}

// For "Menu/Panel/Title" the root must be named "Menu" and the rest, "Panel/Title", is looked up
// below it. If several roots share the name, one without the rest of the path is passed over and
// the next is tried. Inactive roots count as well.
GameObject* World::FindByPath(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (GameObject* root : AllRoots()) {
    if (!root->IsAlive() || root->name() != first) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

int World::ComponentIndex(GameObject* go, Component* c) {
  for (size_t i = 0; i < go->components_.size(); ++i)
    if (go->components_[i].get() == c) return static_cast<int>(i);
  return 0;
}

// Copies in two passes: first the objects, components and hierarchy, then the field values. The
// copy stays dormant until it is complete and placed, so no callback sees it unfinished. A null or
// dead original gives null.
GameObject* World::Instantiate(GameObject* original, Transform* parent, bool keepWorld) {
  if (!original || !original->IsAlive()) return nullptr;
  TreeCloneMap map;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  size_t nodes = 0, parts = 0;
  std::function<void(GameObject*)> count = [&](GameObject* g) {
    ++nodes;
    // The extra one is the GameObject's own map entry: a transform and two further components need
    // four.
    parts += g->components_.size() + 1;
    for (Transform* t : g->transform()->children_) count(t->gameObject());
  };
  count(original);
  map.map.reserve(parts);
  pairs.reserve(nodes);
  std::function<GameObject*(GameObject*, GameObject*)> copy = [&](GameObject* src, GameObject* dstParent) {
    const bool rect = dynamic_cast<RectTransform*>(src->transform()) != nullptr;
    GameObject* dst = NewDormantObject(src->name(), rect);
    dst->activeSelf_ = src->activeSelf_;
    map.map[src] = dst;
    map.map[src->transform()] = dst->transform();
    // Starts at 1 because NewDormantObject has already made the transform; its fields are still
    // copied in the second pass.
    for (size_t i = 1; i < src->components_.size(); ++i) {
      Component* sc = src->components_[i].get();
      const TypeInfo* type = sc->GetTypeInfo();
      std::unique_ptr<Object> made = type ? type->Create() : nullptr;
      auto* dc = dynamic_cast<Component*>(made.get());
      if (!dc) {
        log_.LogError("Instantiate: cannot copy unregistered component on \"" + src->name() + "\"");
        continue;
      }
      // The cast pointer dc refers to the same object, so ownership is let go here and taken up
      // again by the unique_ptr handed to AddComponentOwned.
      made.release();
      dc->SetName(src->name());
      dc->enabled_ = sc->enabled_;
      dst->AddComponentOwned(std::unique_ptr<Component>(dc));
      map.map[sc] = dc;
    }
    if (dstParent) {
      // The links are set directly, which appends children in source order and causes no
      // activation while the tree is being built.
      dst->transform()->parent_ = dstParent->transform();
      dstParent->transform()->children_.push_back(dst->transform());
    }
    pairs.emplace_back(src, dst);
    for (Transform* t : src->transform()->children_) copy(t->gameObject(), dst);
    return dst;
  };
  GameObject* clone = copy(original, nullptr);
  // Fields after every copy exists, so references inside the tree can be remapped.
  for (auto& [src, dst] : pairs) {
    for (size_t i = 0; i < src->components_.size(); ++i) {
      Component* sc = src->components_[i].get();
      Component* dc = dynamic_cast<Component*>(map.Map(sc));
      // A component that could not be copied has no map entry, so Map returns the source itself;
      // skipping it avoids cloning its fields onto themselves.
      if (!dc || dc == sc) continue;
      if (const TypeInfo* type = sc->GetTypeInfo())
        type->ForEachField([&](const FieldInfo& f) { f.Clone(*sc, *dc, map); });
    }
  }
  clone->SetName(original->name() + "(Clone)");
  if (parent) {
    clone->transform()->SetParent(parent, keepWorld);
  } else {
    AttachRoot(clone, activeScene_);
  }
  // Comes after the parent or scene is set, so that Awake and OnEnable already find the clone in
  // its place.
  BringToLife(clone);
  return clone;
}

// Only queues the object; ProcessDestroyQueue does the work. The destroyQueued_ and destroying_
// flags keep repeated calls from queuing it twice.
void World::Destroy(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (c->destroying_ || c == c->gameObject()->transform()) return;  // a transform goes with its object
    c->destroying_ = true;
  } else {
    return;  // assets stay loaded for the run
  }
  destroyQueue_.push_back(Ref<Object>(obj));
}

void World::DestroyImmediate(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj))
    DestroyNow(go);
  else if (auto* c = dynamic_cast<Component*>(obj))
    DestroyComponentNow(c);
  CompactLive();
}

void World::ProcessDestroyQueue() {
  // OnDestroy may queue further objects. Moving the batch out keeps such additions from disturbing
  // the loop over it, and the outer loop handles them in this same call.
  while (!destroyQueue_.empty()) {
    auto batch = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : batch) {
      Object* o = ref.Get();  // none when it already went with its parent
      if (auto* go = dynamic_cast<GameObject*>(o))
        DestroyNow(go);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyComponentNow(c);
    }
  }
}

void World::Deactivate(GameObject* go) {
  // Every component on the tree stops being enabled; routines end with the object.
  const bool was = go->activeInHierarchy_;
  // Cleared before the callbacks, so OnDisable already sees the object as inactive. activeSelf_ is
  // not touched.
  go->activeInHierarchy_ = false;
  if (was)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      DisableComponent(c);
      c->StopAllRoutines();
    }
  auto kids = go->transform()->children_;
  for (Transform* t : kids) Deactivate(t->gameObject());
}

// Children come before their parent. A component that never had Awake gets no OnDestroy, and the
// flag is set before the call so that a nested destroy cannot repeat it.
void World::CallOnDestroy(GameObject* go) {
  auto kids = go->transform()->children_;
  for (Transform* t : kids) CallOnDestroy(t->gameObject());
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->awoken_ && !c->destroyedCalled_) {
      c->destroyedCalled_ = true;
      c->OnDestroy();
    }
  }
}

// The order matters: the whole tree is disabled, then gets OnDestroy, and only then is marked
// dead, so callbacks still find every object of the tree in memory.
void World::DestroyNow(GameObject* go) {
  if (!go->IsAlive()) return;
  Deactivate(go);
  CallOnDestroy(go);
  std::function<void(GameObject*)> kill = [&](GameObject* g) {
    for (Transform* t : g->transform()->children_) kill(t->gameObject());
    for (auto& c : g->components_) {
      CancelInvoke(c.get());
      c->StopAllRoutines();
      c->MarkDead();
      ForgetLive(c.get());
    }
    g->MarkDead();
  };
  kill(go);
  if (Transform* p = go->transform()->parent_) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go->transform()), sib.end());
    go->transform()->parent_ = nullptr;
  }
  DetachRoot(go);
  // Must run before ForgetTree: the queue holds raw pointers, and IsAlive can only be asked while
  // the components still exist.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](Component* c) { return !c->IsAlive(); }),
                    startQueue_.end());
  ForgetTree(go);
}

void World::DestroyComponentNow(Component* c) {
  if (!c->IsAlive()) return;
  GameObject* go = c->gameObject();
  DisableComponent(c);
  c->StopAllRoutines();
  CancelInvoke(c);
  if (c->awoken_ && !c->destroyedCalled_) {
    c->destroyedCalled_ = true;
    c->OnDestroy();
  }
  c->MarkDead();
  ForgetLive(c);
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
  auto& comps = go->components_;
  // Erasing the owning pointer frees the component, so every other list has to let go of it before
  // this.
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }), comps.end());
}

// ---------------------------------------------------------------- activation

void World::RefreshActive(GameObject* go) {
  Transform* p = go->transform()->parent_;
  // A root has no parent to hold it back, so it counts as having an active one.
  RefreshActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

// Brings activeInHierarchy_ in line with the flags and calls the callbacks only when it changes,
// then goes down the tree. An object with activeSelf_ set under an inactive parent stays inactive.
void World::RefreshActive(GameObject* go, bool parentActive) {
  if (!go->IsAlive()) return;
  const bool want = !go->dormant_ && go->activeSelf_ && parentActive;
  if (want && !go->activeInHierarchy_) {
    go->activeInHierarchy_ = true;
    // Awake or OnEnable may add components or deactivate this very object. The index and the size
    // reread on each turn pick up additions, and the flag check stops the loop once the object is
    // off.
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_; ++i) {
      Component* c = go->components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && go->activeInHierarchy_) EnableComponent(c);
    }
  } else if (!want && go->activeInHierarchy_) {
    go->activeInHierarchy_ = false;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      DisableComponent(c);
      c->StopAllRoutines();
    }
  }
  // The children as they are now, on a stack of the world's rather than a copy of the
  // list each time: the refreshes below may change the list, and nest.
  const auto& children = go->transform()->children_;
  // The destructor trims the stack on every way out. If this call holds entries 0 to 2, a nested
  // one with two children uses 3 and 4 and cuts back to size 3 before this loop goes on.
  struct Pop {
    std::vector<Transform*>& stack;
    std::size_t from;
    ~Pop() { stack.resize(from); }
  } pop{refreshing_, refreshing_.size()};
  refreshing_.insert(refreshing_.end(), children.begin(), children.end());
  const std::size_t to = refreshing_.size();
  for (std::size_t k = pop.from; k < to; ++k) {
    // Read by index, as nested calls may grow the vector and move its storage.
    Transform* t = refreshing_[k];
    // A child that a callback has moved to another parent is left out here, since this object's
    // state no longer governs it.
    if (t->parent_ == go->transform()) RefreshActive(t->gameObject(), go->activeInHierarchy_);
  }
}

void World::EnableComponent(Component* c) {
  if (c->enabledState_ || !c->IsAlive()) return;
  // Set before OnEnable, so a nested enable returns at once and a disable from inside the callback
  // takes effect.
  c->enabledState_ = true;
  SyncLive(c);
  c->OnEnable();
  // startQueued_ keeps a component that is switched off and on again before its start from
  // entering the queue twice.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enabledState_) return;
  c->enabledState_ = false;
  SyncLive(c);
  c->OnDisable();
}

}  // namespace engine
