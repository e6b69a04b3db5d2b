#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <sstream>

#include "engine/content/ContentPath.h"
#include "engine/core/Asset.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace fs = std::filesystem;

class FileReadContext : public ReadContext {
 public:
  FileReadContext(ContentLoader& loader, const std::string& file, ContentErrors& errors)
      : ReadContext(file, errors), loader_(loader), errors_(errors) {}

  std::unordered_map<std::string, GameObject*> locals;

  GameObject* ResolveLocalObject(const std::string& id) override {
    auto it = locals.find(id);
    if (it == locals.end()) {
      Error("no object with id \"" + id + "\" in this file");
      return nullptr;
    }
    return it->second;
  }
  Object* LoadAsset(const std::string& path) override { return Checked(path, loader_.LoadAsset(path, errors_)); }
  GameObject* LoadTemplate(const std::string& path) override {
    return static_cast<GameObject*>(Checked(path, loader_.LoadTemplate(path, errors_)));
  }
  Object* LoadResource(const std::string& kind, const std::string& path) override {
    if (!loader_.HasResourceKind(kind)) {
      Error("unknown reference kind \"" + kind + "\"");
      return nullptr;
    }
    return Checked(path, loader_.LoadResource(kind, path, errors_));
  }

 private:
  Object* Checked(const std::string& path, Object* o) {
    if (!o) Error("cannot load \"" + path + "\"");
    return o;
  }
  ContentLoader& loader_;
  ContentErrors& errors_;
};

ContentLoader::ContentLoader(World& world, fs::path root) : world_(world), root_(std::move(root)) {}
ContentLoader::~ContentLoader() {
  for (auto& [path, go] : templates_) world_.DestroyDormantTree(go);
  for (auto& [key, r] : resources_) r->MarkDead();
}

void ContentLoader::RegisterResourceKind(const std::string& kind, ResourceFactory factory) {
  factories_[kind] = std::move(factory);
}

bool ContentLoader::ReadJsonFile(const std::string& path, JsonDocument& out, ContentErrors& errors) {
  std::string why;
  if (!IsSafeContentPath(path, why)) {
    errors.push_back({path, "", why});
    return false;
  }
  const fs::path file = root_ / path;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back({path, "", "file not found under the content root " + root_.string()});
    return false;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(in.gcount()));
  }
  if (!out.Parse(std::move(text), why)) {
    errors.push_back({path, "", "malformed JSON at " + why});
    return false;
  }
  if (!out.root().is_object()) {
    errors.push_back({path, "", "the file must hold a JSON object"});
    return false;
  }
  return true;
}

void ContentLoader::Report(const ContentErrors& errors) {
  lastErrors_ = errors;
  for (auto& e : errors) world_.log().LogError(e.ToString());
}

static void ReadObjectFields(Object& obj, const TypeInfo& type, const Json& fields, ReadContext& ctx) {
  if (!fields.is_object()) {
    ctx.Error(std::string("\"fields\" must be an object, found ") + JsonKindName(fields));
    return;
  }
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    PathScope scope(ctx, it.key());
    const FieldInfo* f = type.FindField(it.key());
    if (!f) {
      ctx.Error("unknown field \"" + it.key() + "\" on " + type.name());
      continue;
    }
    f->Read(obj, it.value(), ctx);
  }
}

Asset* ContentLoader::LoadAsset(const std::string& path, ContentErrors& errors) {
  if (Asset* a = world_.FindLoadedAsset(path)) return a;
  if (auto it = loadingAssets_.find(path); it != loadingAssets_.end()) return it->second;  // a cycle
  if (failed_.count(path)) return nullptr;
  JsonDocument file;
  const size_t before = errors.size();
  if (!ReadJsonFile(path, file, errors)) {
    failed_.insert(path);
    return nullptr;
  }
  const Json& doc = file.root();
  FileReadContext ctx(*this, path, errors);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields" && it.key() != "name") {
      PathScope s(ctx, it.key());
      ctx.Error("unknown key \"" + it.key() + "\" in a data asset");
    }
  if (!doc.contains("type") || !doc["type"].is_string()) {
    ctx.Error("a data asset needs \"type\": \"TypeName\"");
    failed_.insert(path);
    return nullptr;
  }
  const std::string typeName = doc["type"].get<std::string>();
  const TypeInfo* type = Registry::Get().Find(typeName);
  {
    PathScope s(ctx, "type");
    if (!type) {
      ctx.Error("unknown type \"" + typeName + "\"");
    } else if (type->kind() != TypeInfo::Kind::Asset) {
      ctx.Error("\"" + typeName + "\" is not a data asset type");
      type = nullptr;
    } else if (type->IsAbstract()) {
      ctx.Error("\"" + typeName + "\" is abstract");
      type = nullptr;
    }
  }
  if (!type) {
    failed_.insert(path);
    return nullptr;
  }
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create().release()));
  asset->AttachWorld(&world_);
  asset->path_ = path;
  std::string name = fs::path(path).stem().string();
  if (doc.contains("name") && doc["name"].is_string()) name = doc["name"].get<std::string>();
  asset->SetName(name);
  loadingAssets_[path] = asset.get();
  if (doc.contains("fields")) {
    PathScope s(ctx, "fields");
    ReadObjectFields(*asset, *type, doc["fields"], ctx);
  }
  loadingAssets_.erase(path);
  if (errors.size() != before) {
    asset->MarkDead();
    failed_.insert(path);
    return nullptr;
  }
  Asset* raw = world_.AdoptAsset(std::move(asset), path);
  raw->OnEnable();
  return raw;
}

GameObject* ContentLoader::LoadTemplate(const std::string& path, ContentErrors& errors) {
  const std::string file = TemplateFilePath(path);
  if (auto it = templates_.find(file); it != templates_.end()) return it->second;
  if (auto it = loadingTemplates_.find(file); it != loadingTemplates_.end()) return it->second;
  if (failed_.count(file)) return nullptr;
  JsonDocument doc;
  if (!ReadJsonFile(file, doc, errors)) {
    failed_.insert(file);
    return nullptr;
  }
  std::vector<GameObject*> roots;
  if (!BuildObjects(file, doc.root(), true, roots, errors)) {
    failed_.insert(file);
    return nullptr;
  }
  templates_[file] = roots.front();
  return roots.front();
}

Object* ContentLoader::LoadResource(const std::string& kind, const std::string& path, ContentErrors& errors) {
  const std::string key = kind + ":" + path;
  if (auto it = resources_.find(key); it != resources_.end()) return it->second.get();
  std::string why;
  if (!IsSafeContentPath(path, why)) {
    errors.push_back({path, "", why});
    return nullptr;
  }
  auto f = factories_.find(kind);
  if (f == factories_.end()) {
    errors.push_back({path, "", "unknown resource kind \"" + kind + "\""});
    return nullptr;
  }
  std::string error;
  std::unique_ptr<Object> made = f->second(root_ / path, path, error);
  if (!made) {
    errors.push_back({path, "", error.empty() ? "cannot load " + kind : error});
    return nullptr;
  }
  made->AttachWorld(&world_);
  if (made->name().empty()) made->SetName(fs::path(path).stem().string());
  Object* raw = made.get();
  resources_[key] = std::move(made);
  return raw;
}

Asset* ContentLoader::LoadAssetAndReport(const std::string& path) {
  ContentErrors errors;
  Asset* a = LoadAsset(path, errors);
  if (!errors.empty()) Report(errors);
  return a;
}

GameObject* ContentLoader::LoadTemplateAndReport(const std::string& path) {
  ContentErrors errors;
  GameObject* go = LoadTemplate(path, errors);
  if (!errors.empty()) Report(errors);
  return go;
}

bool ContentLoader::BuildObjects(const std::string& path, const Json& doc, bool isTemplate,
                                 std::vector<GameObject*>& roots, ContentErrors& errors) {
  const size_t before = errors.size();
  FileReadContext ctx(*this, path, errors);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const bool ok = it.key() == "objects" || (!isTemplate && it.key() == "settings");
    if (!ok) {
      PathScope s(ctx, it.key());
      ctx.Error("unknown key \"" + it.key() + "\" in a " + (isTemplate ? "template" : "scene"));
    }
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.Error("needs \"objects\": [ ... ]");
    return false;
  }
  const Json& objects = doc["objects"];
  std::vector<GameObject*> made(objects.size(), nullptr);
  std::vector<std::vector<std::pair<Component*, size_t>>> comps(objects.size());  // component, its index in the file
  PathScope objScope(ctx, "objects");

  // Pass 1: objects and components, so every local reference exists before fields are read.
  for (size_t i = 0; i < objects.size(); ++i) {
    PathScope at(ctx, i);
    const Json& o = objects[i];
    if (!o.is_object()) {
      ctx.Error("an object entry must be a JSON object");
      continue;
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      static constexpr std::string_view keys[] = {"id", "name", "parent", "active", "transform", "rectTransform",
                                                  "components"};
      if (std::find(std::begin(keys), std::end(keys), it.key()) == std::end(keys)) {
        PathScope s(ctx, it.key());
        ctx.Error("unknown key \"" + it.key() + "\" on an object");
      }
    }
    std::string id = o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "";
    if (id.empty()) {
      ctx.Error("an object needs a non-empty string \"id\"");
      continue;
    }
    if (ctx.locals.count(id)) {
      PathScope s(ctx, "id");
      ctx.Error("duplicate object id \"" + id + "\"");
      continue;
    }
    std::string name = id;
    if (o.contains("name")) {
      if (o["name"].is_string())
        name = o["name"].get<std::string>();
      else {
        PathScope s(ctx, "name");
        ctx.Error("\"name\" must be a string");
      }
    }
    GameObject* go = world_.NewDormantObject(name, o.contains("rectTransform"));
    made[i] = go;
    ctx.locals[id] = go;
    if (o.contains("active")) {
      if (o["active"].is_boolean())
        go->activeSelf_ = o["active"].get<bool>();
      else {
        PathScope s(ctx, "active");
        ctx.Error("\"active\" must be a bool");
      }
    }
    if (!o.contains("components")) continue;
    const Json& cs = o["components"];
    PathScope csScope(ctx, "components");
    if (!cs.is_array()) {
      ctx.Error("\"components\" must be an array");
      continue;
    }
    for (size_t k = 0; k < cs.size(); ++k) {
      PathScope ck(ctx, k);
      const Json& c = cs[k];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx.Error("a component needs \"type\": \"TypeName\"");
        continue;
      }
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "fields" && it.key() != "enabled") {
          PathScope s(ctx, it.key());
          ctx.Error("unknown key \"" + it.key() + "\" on a component");
        }
      const std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = Registry::Get().Find(typeName);
      PathScope ts(ctx, "type");
      if (!type) {
        ctx.Error("unknown type \"" + typeName + "\"");
        continue;
      }
      if (type->kind() != TypeInfo::Kind::Component || type->IsAbstract() ||
          type == Registry::Get().Find<Transform>() || type == Registry::Get().Find<RectTransform>()) {
        ctx.Error("\"" + typeName + "\" cannot be added as a component");
        continue;
      }
      auto* comp = static_cast<Component*>(type->Create().release());
      go->AddComponentOwned(std::unique_ptr<Component>(comp));
      if (c.contains("enabled")) {
        if (c["enabled"].is_boolean())
          comp->enabled_ = c["enabled"].get<bool>();
        else
          ctx.Error("\"enabled\" must be a bool");
      }
      comps[i].push_back({comp, k});
    }
  }

  // Hierarchy, in file order so sibling order follows the file.
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!made[i]) continue;
    PathScope at(ctx, i);
    const Json& o = objects[i];
    if (!o.contains("parent") || o["parent"].is_null()) {
      roots.push_back(made[i]);
      continue;
    }
    PathScope ps(ctx, "parent");
    if (!o["parent"].is_string()) {
      ctx.Error("\"parent\" must be an object id");
      continue;
    }
    auto it = ctx.locals.find(o["parent"].get<std::string>());
    if (it == ctx.locals.end()) {
      ctx.Error("no object with id \"" + o["parent"].get<std::string>() + "\" in this file");
      continue;
    }
    Transform* parent = it->second->transform();
    if (parent->IsChildOf(made[i]->transform())) {
      ctx.Error("parent cycle");
      continue;
    }
    made[i]->transform()->parent_ = parent;
    parent->children_.push_back(made[i]->transform());
  }
  if (isTemplate && roots.size() != 1 && errors.size() == before)
    ctx.Error("a template has exactly one root object (found " + std::to_string(roots.size()) + ")");

  // Pass 2: fields.
  const TypeInfo* transformType = Registry::Get().Find<Transform>();
  const TypeInfo* rectType = Registry::Get().Find<RectTransform>();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!made[i]) continue;
    PathScope at(ctx, i);
    const Json& o = objects[i];
    for (const char* key : {"transform", "rectTransform"}) {
      if (!o.contains(key)) continue;
      PathScope ks(ctx, key);
      const bool rect = std::string(key) == "rectTransform";
      if (rect && o.contains("transform")) {
        ctx.Error("give either \"transform\" or \"rectTransform\"");
        continue;
      }
      ReadObjectFields(*made[i]->transform(), rect ? *rectType : *transformType, o[key], ctx);
    }
    for (auto [comp, k] : comps[i]) {
      const Json& cj = o["components"][k];
      if (!cj.contains("fields")) continue;
      PathScope cs(ctx, "components");
      PathScope ci(ctx, k);
      PathScope fs(ctx, "fields");
      ReadObjectFields(*comp, *comp->GetTypeInfo(), cj["fields"], ctx);
    }
  }

  if (errors.size() != before) {
    std::vector<GameObject*> tops;
    for (GameObject* go : made)
      if (go && !go->transform()->parent_) tops.push_back(go);
    for (GameObject* go : tops) world_.DestroyDormantTree(go);
    roots.clear();
    return false;
  }
  return true;
}

Scene* ContentLoader::LoadSceneInto(const std::string& path, const std::function<void()>& beforeLife) {
  ContentErrors errors;
  JsonDocument file;
  if (!ReadJsonFile(path, file, errors)) {
    Report(errors);
    return nullptr;
  }
  const Json& doc = file.root();
  std::vector<GameObject*> roots;
  if (!BuildObjects(path, doc, false, roots, errors)) {
    Report(errors);
    return nullptr;
  }
  if (beforeLife) beforeLife();
  Scene* scene = world_.CreateScene(fs::path(path).stem().string(), path);
  if (doc.contains("settings")) scene->settings_ = doc["settings"].ToNlohmann();
  for (GameObject* go : roots) {
    go->scene_ = scene;
    scene->roots_.push_back(go);
  }
  for (GameObject* go : roots) world_.BringToLife(go);
  return scene;
}

void ContentLoader::ValidateObjectsFile(const std::string& path, ContentErrors& errors) {
  JsonDocument doc;
  if (!ReadJsonFile(path, doc, errors)) return;
  std::vector<GameObject*> roots;
  if (BuildObjects(path, doc.root(), false, roots, errors))
    for (GameObject* go : roots) world_.DestroyDormantTree(go);
}

void ContentLoader::CheckAll(ContentErrors& errors) {
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    errors.push_back({root_.string(), "", "content folder not found"});
    return;
  }
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root_, ec); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_regular_file() && it->path().extension() == ".json") {
      std::string rel = fs::relative(it->path(), root_).generic_string();
      if (rel != "Project.json") files.push_back(rel);  // the launch settings, read by the app
    }
  }
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    JsonDocument doc;
    if (!ReadJsonFile(f, doc, errors)) continue;
    if (doc.root().contains("type")) {
      LoadAsset(f, errors);
    } else if (f.rfind("Scenes/", 0) == 0) {
      ValidateObjectsFile(f, errors);
    } else {
      LoadTemplate(f, errors);
    }
  }
}

}  // namespace engine
