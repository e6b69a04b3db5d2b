#pragma once
// Owns every object, the loaded scenes, the asset cache, time, routines, delayed
// invocations, services and the class-wide state of game types. A fresh World is a
// clean slate: nothing process-global survives between worlds.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Asset.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/DebugLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/ServiceContext.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

struct MethodInfo;
class ObjectBuilder;
class SceneSource;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load.
class SceneLoadOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool succeeded() const { return succeeded_; }
  void OnCompleted(std::function<void(SceneLoadOperation&)> fn) { completed_.push_back(std::move(fn)); }

 private:
  friend class World;
  std::string path;
  LoadSceneMode mode = LoadSceneMode::Single;
  int framesLeft = 0;
  int framesTotal = 1;
  float progress_ = 0;
  bool done_ = false;
  bool succeeded_ = false;
  std::vector<std::function<void(SceneLoadOperation&)>> completed_;
};

// Frame phases that other engine parts hook into.
enum class FramePhase { Input, Tweens, Layout, Render };

class World {
 public:
  struct Options {
    std::unique_ptr<Clock> clock;  // default: a virtual clock stepping 1/60 s
    uint32_t seed = 5489u;
    Vector2 screenSize{1080, 1920};
  };
  World();
  explicit World(Options options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The most recently made world still alive on this thread; null when none is. Prefer
  // the world an object belongs to (Object::world()) wherever there is one.
  static World* Current();

  // --- objects
  GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr, bool rectTransform = false);
  // Deferred to the end of the frame; references still resolve until then.
  void Destroy(Object* obj);
  void DestroyImmediate(Object* obj);
  // Deep clone of an object tree (a template or a scene object). References inside the
  // tree point into the clone; references outside stay. An active clone has run Awake
  // and OnEnable when this returns.
  GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool keepWorld = false);
  template <class T>
  T* Instantiate(T* original, Transform* parent = nullptr) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return Instantiate(static_cast<GameObject*>(original), parent);
    } else {
      if (!original) return nullptr;
      GameObject* src = original->gameObject();
      int index = ComponentIndex(src, original);
      GameObject* clone = Instantiate(src, parent);
      return clone ? dynamic_cast<T*>(clone->components()[static_cast<size_t>(index)].get()) : nullptr;
    }
  }
  void DontDestroyOnLoad(GameObject* go);
  // Roots of every loaded scene (persistent scene last).
  std::vector<GameObject*> AllRoots() const;
  GameObject* FindByPath(const std::string& path) const;  // "Root/Child/Grandchild"
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  // --- scenes
  Scene* activeScene() const { return activeScene_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  // Loads at once (boot and tests); false with the errors in the log when it fails.
  bool LoadSceneNow(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the start of the next frame.
  void LoadScene(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& path,
                                                     LoadSceneMode mode = LoadSceneMode::Additive);
  // A load that replaces the loaded scenes has been asked for and not done yet: what the
  // scenes on screen still start is about to go with them.
  bool sceneChangePending() const;
  // Where scenes, templates and data assets come from; the world does not own it.
  SceneSource* sceneSource() const { return sceneSource_; }
  void SetSceneSource(SceneSource* source) { sceneSource_ = source; }

  // --- assets
  template <class T>
  T* LoadAsset(const std::string& path);
  Asset* AdoptAsset(std::unique_ptr<Asset> asset, const std::string& path);
  Asset* FindLoadedAsset(const std::string& path) const;
  // Through the scene source; null (reported) when it cannot be loaded.
  Asset* LoadAssetFromSource(const std::string& path);
  const std::map<std::string, std::unique_ptr<Asset>>& assets() const { return assets_; }

  // --- templates
  // A template's dormant root through the scene source, by resource path ("Prefab/X") or
  // content path; Instantiate makes live copies. Null (reported) when it cannot be loaded.
  GameObject* LoadTemplate(const std::string& path);
  // The template's file is there (false without a scene source): for optional templates.
  bool HasTemplate(const std::string& path);

  // --- time and frames
  const Time& time() const { return time_; }
  void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
  void SetTargetFrameRate(int fps) { time_.targetFrameRate = fps; }
  Clock& clock() { return *clock_; }
  // Runs one frame.
  void Step();
  // Runs frames until `seconds` of clock time have passed.
  void AdvanceSeconds(double seconds);
  bool quitRequested() const { return quit_; }
  void Quit() { quit_ = true; }
  // The application goes to the background and comes back.
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);

  // --- routines and delayed invocation
  RoutineScheduler& routines() { return *routines_; }
  RoutineScheduler* routinesIfAlive() { return routines_.get(); }  // null once the world is ending past them
  bool Invoke(Component* c, const std::string& method, float seconds);
  void CancelInvoke(Component* c, const std::string* method = nullptr);
  bool IsInvoking(const Component* c) const;

  // --- services, keyed by interface type; installed by the modules above the core
  template <class T>
  T& Install(std::unique_ptr<T> service) {
    return serviceContext_.Install<T>(std::move(service));
  }
  template <class I, class T>
  I& InstallAs() {
    return serviceContext_.InstallAs<I, T>();
  }
  // Throws std::logic_error naming T when no T is installed.
  template <class T>
  T& Get() const {
    return serviceContext_.Get<T>();
  }
  template <class T>
  T* TryGet() const {
    return serviceContext_.TryGet<T>();
  }
  Random& random() { return random_; }
  DebugLog& log() { return log_; }
  Vector2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vector2 s) { screenSize_ = s; }
  void AddPhaseHook(FramePhase phase, std::function<void()> fn) {
    hooks_[static_cast<int>(phase)].push_back(std::move(fn));
  }

  // Class-wide state of a type (singleton instances, class-wide notifications): a slot
  // of its own in the service context, made on first use and gone with the world.
  template <class S>
  S& Statics() {
    if (S* s = serviceContext_.TryGet<S>()) return *s;
    return serviceContext_.Install<S>(std::make_unique<S>());
  }
  // True while the world tears itself down: objects are going, services still answer.
  bool isEnding() const { return ending_; }

  // --- used by the engine's own parts
  void AttachRoot(GameObject* go, Scene* scene);
  void DetachRoot(GameObject* go);
  int RootSiblingIndex(const GameObject* go) const;
  void SetRootSiblingIndex(GameObject* go, int index);
  void OnParentChanged(GameObject* go);
  void RefreshActive(GameObject* go);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RegisterComponent(Component* c);

 private:
  friend class ObjectBuilder;
  // Objects built dormant come to life here, in tree order.
  void BringToLife(GameObject* root);
  GameObject* NewDormantObject(const std::string& name, bool rectTransform);
  void DestroyDormantTree(GameObject* root);
  Scene* CreateScene(const std::string& name, const std::string& path);
  static int ComponentIndex(GameObject* go, Component* c);
  void DestroyNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Deactivate(GameObject* go);
  void CallOnDestroy(GameObject* go);
  void ForgetTree(GameObject* go);
  void RefreshActive(GameObject* go, bool parentActive);
  void RunStartPass();
  void RunLayout();
  void ProcessDestroyQueue();
  void CompactLive();
  void ProcessSceneLoads();
  bool DoLoadScene(const std::string& path, LoadSceneMode mode);
  void UnloadScene(Scene* scene);
  void RunHooks(FramePhase p);
  template <class Fn>
  void ForEachWithHook(int hook, Fn&& fn);
  void ForgetLive(Component* c);
  void SyncLive(Component* c);

  ServiceContext serviceContext_;  // outlives every object, asset and engine part below
  std::unique_ptr<Clock> clock_;
  Time time_;
  double lastClock_ = 0;
  double fixedAccumulator_ = 0;
  bool quit_ = false;
  bool ending_ = false;
  Vector2 screenSize_;
  DebugLog log_;
  Random random_;
  std::unique_ptr<RoutineScheduler> routines_;
  SceneSource* sceneSource_ = nullptr;

  std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  std::map<std::string, std::unique_ptr<Asset>> assets_;

  std::vector<Component*> live_;  // every component brought to life, in creation order
  std::size_t liveHoles_ = 0;     // entries of live_ nulled since it was last compacted
  // Per entry of live_: started and enabled. Dense, so a frame's visit reads a component
  // only when it calls it.
  std::vector<std::uint8_t> liveActive_;
  // Per frame hook, the places in live_ of the components whose type overrides it, and of
  // the rect transforms for the layout step, in creation order.
  std::vector<std::uint32_t> withHook_[4];
  std::vector<std::uint32_t> rects_;
  std::vector<Component*> startQueue_;
  std::vector<Transform*> refreshing_;  // children being refreshed, a stack shared by nested refreshes
  std::vector<Ref<Object>> destroyQueue_;
  InvokeQueue invokes_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingLoads_;
  std::vector<std::function<void()>> hooks_[4];
  int iterating_ = 0;  // the live list is not compacted while it is walked
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(GameObject*)> visit = [&](GameObject* go) {
    if (!go->IsAlive()) return;
    if (includeInactive || go->activeInHierarchy())
      for (auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : go->transform()->children()) visit(child->gameObject());
  };
  for (GameObject* root : AllRoots()) visit(root);
  return out;
}

template <class T>
T* World::LoadAsset(const std::string& path) {
  return dynamic_cast<T*>(LoadAssetFromSource(path));
}
}  // namespace engine
