// The world's scenes and data assets: what is loaded, what survives a scene change.
#include <algorithm>
#include <filesystem>

#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneSource.h"
#include "engine/core/World.h"

namespace engine {

// The scene is owned by scenes_ and the pointer holds until UnloadScene removes it. Creating a
// scene does not make it the active one.
Scene* World::CreateScene(const std::string& name, const std::string& path) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->path_ = path;
  scenes_.push_back(std::move(s));
  return scenes_.back().get();
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  // Only roots are listed in a scene, so passing a child keeps its whole tree.
  GameObject* root = go->transform()->root()->gameObject();
  if (root->scene_ == persistentScene_) return;
  DetachRoot(root);
  root->scene_ = persistentScene_;
  persistentScene_->roots_.push_back(root);
}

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
    // Collected first because UnloadScene erases from scenes_, and may add to it, which would
    // break a loop running over it directly.
    std::vector<Scene*> old;
    for (auto& s : scenes_)
      if (!s->persistent_) old.push_back(s.get());
    for (Scene* s : old) UnloadScene(s);
  }
  // The scene is named after the file without folder or extension: "levels/Intro.json" becomes
  // "Intro".
  Scene* scene = CreateScene(std::filesystem::path(path).stem().string(), path);
  // All roots are listed before the first one wakes, so an Awake can find the scene's other roots
  // through FindByPath.
  for (GameObject* go : roots) {
    go->scene_ = scene;
    scene->roots_.push_back(go);
  }
  for (GameObject* go : roots) BringToLife(go);
  // An additive load leaves the current active scene in place.
  if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
  time_.levelLoadTimeD = time_.timeD;
  time_.timeSinceLevelLoad = 0;
  return true;
}

void World::UnloadScene(Scene* scene) {
  // A copy, because DestroyNow takes each root out of scene->roots_ through DetachRoot.
  auto roots = scene->roots_;
  for (GameObject* go : roots)
    if (go->IsAlive()) DestroyNow(go);
  if (activeScene_ == scene) activeScene_ = nullptr;
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; }),
                scenes_.end());
  // The loop does not stop at a match, so the last non-persistent scene in the list becomes
  // active. If none is left an empty one is created, so activeScene_ is never null on return.
  if (!activeScene_) {
    for (auto& s : scenes_)
      if (!s->persistent_) activeScene_ = s.get();
    if (!activeScene_) activeScene_ = CreateScene("Untitled", "");
  }
}

bool World::LoadSceneNow(const std::string& path, LoadSceneMode mode) { return DoLoadScene(path, mode); }

// Nothing loads inside this call; with framesLeft at 0 the next ProcessSceneLoads does it. The
// caller gets no handle, so a failure does not come back to it.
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
  // Four passes of ProcessSceneLoads raise the progress to 0.225, 0.45, 0.675 and 0.9; the fifth
  // does the load and sets it to 1.
  op->framesTotal = op->framesLeft = 4;  // progress advances over a few frames, as players expect to see
  pendingLoads_.push_back(op);
  return op;
}

// Additive loads do not count, since they remove no scene.
bool World::sceneChangePending() const {
  return std::any_of(pendingLoads_.begin(), pendingLoads_.end(),
                     [](const auto& op) { return op->mode == LoadSceneMode::Single; });
}

void World::ProcessSceneLoads() {
  if (pendingLoads_.empty()) return;
  // Works on a copy, so loads requested by the callbacks below or by waking objects wait for the
  // next call.
  auto pending = pendingLoads_;
  for (auto& op : pending) {
    if (op->framesLeft > 0) {
      --op->framesLeft;
      op->progress_ = 0.9f * static_cast<float>(op->framesTotal - op->framesLeft) / static_cast<float>(op->framesTotal);
      continue;
    }
    // Removed before loading, so sceneChangePending no longer counts this operation while the new
    // scene's objects wake.
    pendingLoads_.erase(std::find(pendingLoads_.begin(), pendingLoads_.end(), op));
    op->succeeded_ = DoLoadScene(op->path, op->mode);
    // A failed load also ends with progress 1 and done_ set; only succeeded_ tells the two apart.
    op->progress_ = 1;
    op->done_ = true;
    for (auto& fn : op->completed_) fn(*op);
  }
}

// assets_ becomes the owner. Adopting another asset under the same path frees the earlier one, so
// pointers to that one end there.
Asset* World::AdoptAsset(std::unique_ptr<Asset> asset, const std::string& path) {
  Asset* raw = asset.get();
  raw->AttachWorld(this);
  raw->path_ = path;
  assets_[path] = std::move(asset);
  return raw;
}

Asset* World::LoadAssetFromSource(const std::string& path) {
  // Comes before the source check, so an asset already loaded is found even in a world without a
  // scene source.
  if (Asset* a = FindLoadedAsset(path)) return a;
  if (!sceneSource_) {
    log_.LogError("cannot load the asset \"" + path + "\": this world has no scene source");
    return nullptr;
  }
  return sceneSource_->LoadAsset(path);
}

GameObject* World::LoadTemplate(const std::string& path) {
  if (!sceneSource_) {
    log_.LogError("cannot load the template \"" + path + "\": this world has no scene source");
    return nullptr;
  }
  return sceneSource_->LoadTemplate(path);
}

bool World::HasTemplate(const std::string& path) { return sceneSource_ && sceneSource_->HasTemplate(path); }

Asset* World::FindLoadedAsset(const std::string& path) const {
  auto it = assets_.find(path);
  return it == assets_.end() ? nullptr : it->second.get();
}

}  // namespace engine
