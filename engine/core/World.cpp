#include "engine/core/World.h"

#include <algorithm>
#include <functional>

#include "engine/content/ContentLoader.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Services.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

namespace {
thread_local World* g_current = nullptr;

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

World::World() : World(Options{}) {}

World::World(Options options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<VirtualClock>()),
      screenSize_(options.screenSize),
      random_(options.seed) {
  previousCurrent_ = g_current;
  g_current = this;
  routines_ = std::make_unique<RoutineScheduler>([this](const std::string& m) { log_.LogError(m); });
  content_ = std::make_unique<ContentLoader>(*this, options.contentRoot);
  sceneSource_ = content_.get();
  services_ = std::make_unique<Services>();
  tweens_ = std::make_unique<TweenEngine>();
  lastClock_ = clock_->Now();
  persistentScene_ = CreateScene("DontDestroyOnLoad", "");
  persistentScene_->persistent_ = true;
  activeScene_ = CreateScene("Untitled", "");
}

World::~World() {
  // Scene objects first (they may still talk to assets and services), then assets.
  for (auto& scene : scenes_) {
    auto roots = scene->roots_;
    for (GameObject* go : roots)
      if (go->IsAlive()) DestroyNow(go);
  }
  sceneSource_ = nullptr;
  content_.reset();  // templates and resources
  for (auto& [go, owned] : objects_) owned->MarkDead();
  routines_.reset();
  objects_.clear();
  for (auto& [path, asset] : assets_) asset->OnDestroy();
  for (auto& [path, asset] : assets_) asset->MarkDead();
  assets_.clear();
  tweens_.reset();
  serviceContext_.Clear();
  g_current = previousCurrent_;
}

World* World::Current() { return g_current; }

Scene* World::CreateScene(const std::string& name, const std::string& path) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->path_ = path;
  scenes_.push_back(std::move(s));
  return scenes_.back().get();
}

// ---------------------------------------------------------------- objects

GameObject* World::NewDormantObject(const std::string& name, bool rectTransform) {
  auto go = std::make_unique<GameObject>();
  go->SetName(name);
  go->AttachWorld(this);
  std::unique_ptr<Component> t;
  if (rectTransform)
    t = std::make_unique<RectTransform>();
  else
    t = std::make_unique<Transform>();
  go->transform_ = static_cast<Transform*>(t.get());
  GameObject* raw = go.get();
  raw->AddComponentOwned(std::move(t));
  objects_[raw] = std::move(go);
  return raw;
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent, bool rectTransform) {
  GameObject* go = NewDormantObject(name, rectTransform);
  go->dormant_ = false;
  if (parent)
    go->transform()->SetParent(parent, false);
  else
    AttachRoot(go, activeScene_);
  RegisterComponent(go->transform());
  RefreshActive(go);
  return go;
}

void World::RegisterComponent(Component* c) {
  if (c->liveRegistered_) return;
  c->liveRegistered_ = true;
  c->liveIndex_ = live_.size();
  c->isRect_ = dynamic_cast<RectTransform*>(c) != nullptr;
  live_.push_back(c);
}

void World::BringToLife(GameObject* root) {
  std::function<void(GameObject*)> wake = [&](GameObject* go) {
    go->dormant_ = false;
    for (auto& c : go->components_) RegisterComponent(c.get());
    for (Transform* t : go->transform()->children_) wake(t->gameObject());
  };
  wake(root);
  RefreshActive(root);
}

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

void World::ForgetTree(GameObject* go) {
  auto kids = go->transform()->children_;
  for (Transform* t : kids) ForgetTree(t->gameObject());
  objects_.erase(go);
}

void World::AttachRoot(GameObject* go, Scene* scene) {
  if (go->dormant_ && !scene) return;  // template roots belong to no scene
  if (!scene) scene = activeScene_;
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

std::vector<GameObject*> World::AllRoots() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    if (!s->persistent_) out.insert(out.end(), s->roots_.begin(), s->roots_.end());
  out.insert(out.end(), persistentScene_->roots_.begin(), persistentScene_->roots_.end());
  return out;
}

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

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  GameObject* root = go->transform()->root()->gameObject();
  if (root->scene_ == persistentScene_) return;
  DetachRoot(root);
  root->scene_ = persistentScene_;
  persistentScene_->roots_.push_back(root);
}

int World::ComponentIndex(GameObject* go, Component* c) {
  for (size_t i = 0; i < go->components_.size(); ++i)
    if (go->components_[i].get() == c) return static_cast<int>(i);
  return 0;
}

GameObject* World::Instantiate(GameObject* original, Transform* parent, bool keepWorld) {
  if (!original || !original->IsAlive()) return nullptr;
  TreeCloneMap map;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  size_t nodes = 0, parts = 0;
  std::function<void(GameObject*)> count = [&](GameObject* g) {
    ++nodes;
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
    for (size_t i = 1; i < src->components_.size(); ++i) {
      Component* sc = src->components_[i].get();
      const TypeInfo* type = sc->GetTypeInfo();
      std::unique_ptr<Object> made = type ? type->Create() : nullptr;
      auto* dc = dynamic_cast<Component*>(made.get());
      if (!dc) {
        log_.LogError("Instantiate: cannot copy unregistered component on \"" + src->name() + "\"");
        continue;
      }
      made.release();
      dc->SetName(src->name());
      dc->enabled_ = sc->enabled_;
      dst->AddComponentOwned(std::unique_ptr<Component>(dc));
      map.map[sc] = dc;
    }
    if (dstParent) {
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
  BringToLife(clone);
  return clone;
}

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
      if (c->liveRegistered_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c.get())
        live_[c->liveIndex_] = nullptr;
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
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                   [](Component* c) { return !c->IsAlive(); }),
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
  if (c->liveRegistered_ && c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) live_[c->liveIndex_] = nullptr;
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
  auto& comps = go->components_;
  comps.erase(std::remove_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; }), comps.end());
}

// ---------------------------------------------------------------- activation

void World::RefreshActive(GameObject* go) {
  Transform* p = go->transform()->parent_;
  RefreshActive(go, p ? p->gameObject()->activeInHierarchy_ : true);
}

void World::RefreshActive(GameObject* go, bool parentActive) {
  if (!go->IsAlive()) return;
  const bool want = !go->dormant_ && go->activeSelf_ && parentActive;
  if (want && !go->activeInHierarchy_) {
    go->activeInHierarchy_ = true;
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
  auto kids = go->transform()->children_;
  for (Transform* t : kids)
    if (t->parent_ == go->transform()) RefreshActive(t->gameObject(), go->activeInHierarchy_);
}

void World::EnableComponent(Component* c) {
  if (c->enabledState_ || !c->IsAlive()) return;
  c->enabledState_ = true;
  c->OnEnable();
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.push_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enabledState_) return;
  c->enabledState_ = false;
  c->OnDisable();
}

// ---------------------------------------------------------------- scenes

bool World::DoLoadScene(const std::string& path, LoadSceneMode mode) {
  if (!sceneSource_) {
    log_.LogError("cannot load the scene \"" + path + "\": this world has no scene source");
    return false;
  }
  // The new scene is built (and checked) before the old ones go, so a bad file changes nothing.
  ObjectBuilder builder(*this);
  std::vector<GameObject*> roots;
  if (!sceneSource_->BuildScene(path, builder, roots)) return false;
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (!s->persistent_) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
  }
  Scene* scene = CreateScene(std::filesystem::path(path).stem().string(), path);
  for (GameObject* go : roots) {
    go->scene_ = scene;
    scene->roots_.push_back(go);
  }
  for (GameObject* go : roots) BringToLife(go);
  if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
  time_.levelLoadTimeD = time_.timeD;
  time_.timeSinceLevelLoad = 0;
  return true;
}

void World::UnloadScene(Scene* scene) {
  auto roots = scene->roots_;
  for (GameObject* go : roots)
    if (go->IsAlive()) DestroyNow(go);
  if (activeScene_ == scene) activeScene_ = nullptr;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; }),
                scenes_.end());
  if (!activeScene_) {
    for (auto& s : scenes_)
      if (!s->persistent_) activeScene_ = s.get();
    if (!activeScene_) activeScene_ = CreateScene("Untitled", "");
  }
}

bool World::LoadSceneNow(const std::string& path, LoadSceneMode mode) { return DoLoadScene(path, mode); }

void World::LoadScene(const std::string& path, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->path = path;
  op->mode = mode;
  op->framesLeft = 0;
  pendingLoads_.push_back(op);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->path = path;
  op->mode = mode;
  op->framesTotal = op->framesLeft = 4;  // progress advances over a few frames, as players expect to see
  pendingLoads_.push_back(op);
  return op;
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  auto pending = pendingLoads_;
  for (auto& op : pending) {
    if (op->framesLeft > 0) {
      --op->framesLeft;
      op->progress_ = 0.9f * static_cast<float>(op->framesTotal - op->framesLeft) / static_cast<float>(op->framesTotal);
      continue;
    }
    pendingLoads_.erase(std::find(pendingLoads_.begin(), pendingLoads_.end(), op));
    op->succeeded_ = DoLoadScene(op->path, op->mode);
    op->progress_ = 1;
    op->done_ = true;
    for (auto& fn : op->completed_) fn(*op);
  }
}

Asset* World::AdoptAsset(std::unique_ptr<Asset> asset, const std::string& path) {
  Asset* raw = asset.get();
  raw->AttachWorld(this);
  raw->path_ = path;
  assets_[path] = std::move(asset);
  return raw;
}

Asset* World::LoadAssetFromSource(const std::string& path) {
  if (Asset* a = FindLoadedAsset(path)) return a;
  if (!sceneSource_) {
    log_.LogError("cannot load the asset \"" + path + "\": this world has no scene source");
    return nullptr;
  }
  return sceneSource_->LoadAsset(path);
}

Asset* World::FindLoadedAsset(const std::string& path) const {
  auto it = assets_.find(path);
  return it == assets_.end() ? nullptr : it->second.get();
}

// ---------------------------------------------------------------- frames

template <class Fn>
void World::ForEachLive(Fn&& fn) {
  const size_t n = live_.size();
  ++iterating_;
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->enabledState_) fn(c);
  }
  --iterating_;
}

void World::RunStartPass() {
  if (startQueue_.empty()) return;
  auto batch = std::move(startQueue_);
  startQueue_.clear();
  for (Component* c : batch) {
    if (!c->IsAlive()) continue;
    if (!c->enabledState_) {
      c->startQueued_ = false;  // queued again when next enabled
      continue;
    }
    c->startQueued_ = false;
    c->started_ = true;
    c->Start();
  }
}

void World::RunHooks(FramePhase p) {
  for (auto& fn : hooks_[static_cast<int>(p)]) fn();
}

bool World::Invoke(Component* c, const std::string& method, float seconds) {
  const TypeInfo* type = c ? c->GetTypeInfo() : nullptr;
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m || m->arg != ArgKind::None) {
    log_.LogError("Trying to Invoke method: " + (type ? type->name() : std::string("?")) + "." + method +
                  " couldn't be called.");
    return false;
  }
  invokes_.push_back({time_.timeD + std::max(0.0f, seconds), invokeSeq_++, Ref<Component>(c), m, method});
  std::push_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeEntry>());
  return true;
}

void World::CancelInvoke(Component* c, const std::string* method) {
  auto gone = [&](const InvokeEntry& e) {
    return e.target.Get() == c && (!method || e.name == *method);
  };
  const auto before = invokes_.size();
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), gone), invokes_.end());
  if (invokes_.size() != before) std::make_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeEntry>());
}

bool World::IsInvoking(const Component* c) const {
  for (auto& e : invokes_)
    if (e.target.Get() == c) return true;
  return false;
}

void World::RunInvokes() {
  const uint64_t limit = invokeSeq_;
  std::vector<InvokeEntry> later;
  while (!invokes_.empty() && invokes_.front().due <= time_.timeD + 1e-6) {
    std::pop_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeEntry>());
    InvokeEntry e = std::move(invokes_.back());
    invokes_.pop_back();
    if (e.seq >= limit) {
      later.push_back(std::move(e));
      continue;
    }
    if (Component* c = e.target.Get()) e.method->call(*c, Value());
  }
  for (auto& e : later) {
    invokes_.push_back(std::move(e));
    std::push_heap(invokes_.begin(), invokes_.end(), std::greater<InvokeEntry>());
  }
}

void World::RunLayout() {
  const size_t n = live_.size();
  ++iterating_;
  for (size_t i = 0; i < n && i < live_.size(); ++i) {
    Component* c = live_[i];
    if (!c || !c->isRect_ || !c->gameObject()->activeInHierarchy()) continue;
    auto* rt = static_cast<RectTransform*>(c);
    const Vector2 s = rt->size();
    if (s == rt->lastReportedSize_) continue;
    rt->lastReportedSize_ = s;
    GameObject* go = rt->gameObject();
    for (size_t k = 0; k < go->components_.size(); ++k) {
      Component* other = go->components_[k].get();
      if (other->enabledState_) other->OnRectTransformDimensionsChange();
    }
  }
  --iterating_;
}

void World::Step() {
  ProcessSceneLoads();

  const double now = clock_->Tick();
  double rawDt = now - lastClock_;
  lastClock_ = now;
  if (rawDt < 0) rawDt = 0;
  const double unscaledDt = std::min(rawDt, static_cast<double>(time_.maximumDeltaTime));
  const double dt = unscaledDt * time_.timeScale;
  time_.frameCount++;
  time_.realtimeD = now;
  time_.unscaledTimeD += unscaledDt;
  time_.timeD += dt;
  time_.realtimeSinceStartup = static_cast<float>(time_.realtimeD);
  time_.unscaledTime = static_cast<float>(time_.unscaledTimeD);
  time_.time = static_cast<float>(time_.timeD);
  time_.unscaledDeltaTime = static_cast<float>(unscaledDt);
  time_.deltaTime = static_cast<float>(dt);
  time_.timeSinceLevelLoad = static_cast<float>(time_.timeD - time_.levelLoadTimeD);
  routines_->scaledNow = time_.timeD;
  routines_->realNow = time_.realtimeD;
  routines_->currentFrame = time_.frameCount;

  RunStartPass();

  fixedAccumulator_ += dt;
  const float realDelta = time_.deltaTime;
  while (fixedAccumulator_ >= time_.fixedDeltaTime) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.deltaTime = time_.fixedDeltaTime;
    ForEachLive([](Component* c) { c->FixedUpdate(); });
  }
  time_.deltaTime = realDelta;

  RunHooks(FramePhase::Input);
  ForEachLive([](Component* c) { c->Update(); });
  routines_->ResumeFrameWaits(time_.timeD, time_.realtimeD);
  RunInvokes();
  tweens_->Update(time_.deltaTime, time_.unscaledDeltaTime);
  RunHooks(FramePhase::Tweens);
  ForEachLive([](Component* c) { c->LateUpdate(); });
  RunHooks(FramePhase::Layout);
  RunLayout();
  RunHooks(FramePhase::Render);
  ForEachLive([](Component* c) { c->OnGUI(); });
  routines_->ResumeEndOfFrame();
  ProcessDestroyQueue();

  CompactLive();
}

void World::CompactLive() {
  if (iterating_ > 0 || live_.size() < 64 || std::count(live_.begin(), live_.end(), nullptr) <= static_cast<long>(live_.size() / 2))
    return;
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
  for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
}

void World::AdvanceSeconds(double seconds) {
  const double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end && !quit_) Step();
}

void World::SetApplicationPaused(bool paused) {
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->IsAlive() && c->enabledState_) c->OnApplicationPause(paused);
}

void World::SetApplicationFocus(bool focused) {
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->IsAlive() && c->enabledState_) c->OnApplicationFocus(focused);
}

}  // namespace engine
