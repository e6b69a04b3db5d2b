/*
 * Lets a running game take over changed content while the objects others point to stay where they
 * are. For a template, BuildTemplateAgain builds a separate fresh tree and leaves the cached one
 * alone; the caller then hands that tree to TakeOver, which moves its content under the cached
 * root, or discards it through DropTree. RereadAsset does both halves in one call for a data
 * asset.
 */
#include "engine/content/ContentLoader.h"

// Reloading: content changed while the game runs, taken over by what is already loaded so
// every reference held to a template's root or a data asset sees the new version.

#include <functional>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

GameObject* ContentLoader::FindTemplate(const std::string& file) const {
  auto it = templates_.find(file);
  return it == templates_.end() ? nullptr : it->second;
}

// Matches the end of a key with a ':' right before it: "Art/a.png" fits the key
// "sprite:Art/a.png", while "a.png" does not, as a '/' precedes it there.
bool ContentLoader::IsResourceLoaded(const std::string& path) const {
  for (auto& [key, r] : resources_)
    if (key.size() > path.size() && key.compare(key.size() - path.size(), path.size(), path) == 0 &&
        key[key.size() - path.size() - 1] == ':')
      return true;
  return false;
}

// Inverts the include entries into file -> users, then walks outward, so indirect users count too:
// if A includes B and B includes C, asking for C gives A and B.
std::vector<std::string> ContentLoader::IncludersOf(const std::string& file) const {
  // Read from the files as they are now: a use may be in a file nothing has loaded yet.
  ContentErrors ignored;
  std::map<std::string, std::set<std::string>> includedBy;
  for (const std::string& f : JsonFiles(ignored)) {
    JsonDocument doc;
    if (!ReadJsonFile(f, doc, ignored)) continue;
    const Json& objects = doc.root()["objects"];
    if (!objects.is_array()) continue;
    for (size_t i = 0; i < objects.size(); ++i)
      if (const Json& o = objects[i]; o.is_object() && o.contains("include") && o["include"].is_string())
        includedBy[o["include"].get<std::string>()].insert(f);
  }
  std::set<std::string> found;
  std::vector<std::string> todo = {file};
  while (!todo.empty()) {
    const std::string f = todo.back();
    todo.pop_back();
    // A user is queued only when newly found, so files that include one another in a circle still
    // end the walk.
    for (const std::string& user : includedBy[f])
      if (user != file && found.insert(user).second) todo.push_back(user);
  }
  return {found.begin(), found.end()};
}

// The caller must end the returned tree with TakeOver or DropTree. Null comes without an error
// when the file has no cached template.
GameObject* ContentLoader::BuildTemplateAgain(const std::string& file, ContentErrors& errors) {
  GameObject* cached = FindTemplate(file);
  JsonDocument doc;
  if (!cached || !ReadJsonFile(file, doc, errors)) return nullptr;
  std::vector<GameObject*> roots;
  loadingTemplates_.push_back(file);
  const bool built = BuildObjects(file, doc.root(), true, roots, errors);
  loadingTemplates_.pop_back();
  if (!built) return nullptr;
  GameObject* fresh = roots.front();
  // TakeOver keeps the cached root's transform object and copies fields onto it, so a root that
  // switches between the two transform kinds cannot be taken over in place.
  const bool wasRect = dynamic_cast<RectTransform*>(cached->transform()) != nullptr;
  if (wasRect != (dynamic_cast<RectTransform*>(fresh->transform()) != nullptr)) {
    errors.push_back({file, "",
                      std::string("the root changed from \"") + (wasRect ? "rectTransform" : "transform") + "\" to \"" +
                          (wasRect ? "transform" : "rectTransform") + "\"; restart the game to use it"});
    builder_.DestroyTree(fresh);
    return nullptr;
  }
  return fresh;
}

void ContentLoader::DropTree(GameObject* fresh) { builder_.DestroyTree(fresh); }

namespace {

// The fresh root and its components stand for the kept ones; everything else is itself.
class KeptRootMap : public CloneContext {
 public:
  std::unordered_map<const Object*, Object*> map;
  Object* Map(Object* original) const override {
    auto it = map.find(original);
    return it == map.end() ? original : it->second;
  }
};

void CloneFields(Object& src, Object& dst, CloneContext& ctx) {
  if (const TypeInfo* type = src.GetTypeInfo()) type->ForEachField([&](const FieldInfo& f) { f.Clone(src, dst, ctx); });
}

void ForEachObjectBelow(GameObject* go, const std::function<void(GameObject*)>& fn) {
  for (Transform* t : go->transform()->children()) {
    fn(t->gameObject());
    ForEachObjectBelow(t->gameObject(), fn);
  }
}

}  // namespace

void ContentLoader::TakeOver(const std::string& file, GameObject* fresh) {
  GameObject* kept = FindTemplate(file);
  if (!kept || !fresh) return;
  KeptRootMap map;
  map.map[fresh] = kept;
  map.map[fresh->transform()] = kept->transform();
  std::vector<Component*> order;
  std::vector<std::pair<Component*, Component*>> pairs;  // fresh, kept
  std::vector<bool> used(kept->components().size(), false);
  // Each fresh component takes the first unused kept one of its type: kept A, B, A against fresh
  // A, A, C pairs both As in order, creates C and leaves B out of `order`. Slot 0 is skipped; the
  // transforms are mapped above.
  for (size_t i = 1; i < fresh->components().size(); ++i) {
    Component* fc = fresh->components()[i].get();
    Component* keep = nullptr;
    for (size_t k = 1; k < kept->components().size() && !keep; ++k)
      if (!used[k] && kept->components()[k]->GetTypeInfo() == fc->GetTypeInfo()) {
        used[k] = true;
        keep = kept->components()[k].get();
      }
    if (!keep) {
      auto made = std::unique_ptr<Component>(static_cast<Component*>(fc->GetTypeInfo()->Create().release()));
      keep = builder_.AddComponent(kept, std::move(made), fc->enabled());
      // Keeps `used` in step with the grown component list, and stops a later fresh component of
      // this type from taking the one just made.
      used.push_back(true);
    }
    map.map[fc] = keep;
    pairs.emplace_back(fc, keep);
    order.push_back(keep);
  }
  builder_.SetComponents(kept, order);
  // Listed and destroyed before the fresh children move in, so the loop meets none of the new
  // ones.
  const std::vector<Transform*> oldChildren = kept->transform()->children();
  for (Transform* t : oldChildren) builder_.DestroyTree(t->gameObject());
  builder_.MoveChildren(fresh, kept);
  kept->SetName(fresh->name());
  builder_.SetActiveSelf(kept, fresh->activeSelf());
  CloneFields(*fresh->transform(), *kept->transform(), map);
  // Fields are copied once every pair is in the map, so a reference to a later sibling also lands
  // on the kept one.
  for (auto [fc, keep] : pairs) {
    builder_.SetEnabled(keep, fc->enabled());
    keep->SetName(fc->name());
    CloneFields(*fc, *keep, map);
  }
  // The objects moved over still point at the fresh root where they point at the root.
  ForEachObjectBelow(kept, [&](GameObject* go) {
    for (auto& c : go->components()) CloneFields(*c, *c, map);
  });
  builder_.DestroyTree(fresh);
}

bool ContentLoader::RereadAsset(const std::string& path, ContentErrors& errors) {
  Asset* kept = world_.FindLoadedAsset(path);
  if (!kept) return false;
  std::unique_ptr<Asset> fresh = ReadAssetFile(path, errors);
  if (!fresh) return false;
  if (fresh->GetTypeInfo() != kept->GetTypeInfo()) {
    errors.push_back(
        {path, "/type", "the type changed from \"" + kept->GetTypeInfo()->name() + "\"; restart the game to use it"});
    ObjectBuilder::MarkDead(*fresh);
    return false;
  }
  KeptRootMap map;
  map.map[fresh.get()] = kept;
  CloneFields(*fresh, *kept, map);
  kept->SetName(fresh->name());
  ObjectBuilder::MarkDead(*fresh);
  // Runs after the copy, so it sees the new values.
  kept->OnEnable();
  return true;
}

}  // namespace engine
