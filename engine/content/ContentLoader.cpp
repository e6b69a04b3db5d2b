/*
 * Turns JSON files under one content root into live objects: data assets, templates, resources and
 * scenes. A file of objects is built in two passes: objects and components are created and
 * parented first, then fields are read, so a field can refer to an object that comes later in the
 * file. Loaded things are cached, and asset and template files that failed are remembered. Errors
 * collect in a list handed down through the calls; comparing its size before and after a step
 * tells whether that step failed, and a failed build is taken apart again.
 */
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>

#include "engine/content/ContentPath.h"
#include "engine/content/Project.h"
#include "engine/content/TypeChecks.h"
#include "engine/core/Asset.h"
#include "engine/core/FileBytes.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/LaterTemplates.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace fs = std::filesystem;

// Answers the references met while the fields of one file are read: local ids from `locals`,
// everything else through the loader. An included file gets a context of its own, tied to the
// includer's by `outer`, so errors name the right file and parameters can be fetched from the
// entry.
class FileReadContext : public ReadContext {
 public:
  FileReadContext(ContentLoader& loader, const std::string& file, ContentErrors& errors)
      : ReadContext(file, errors), loader_(loader), errors_(errors) {}

  // Object id to object, filled in pass 1 before a field is read. Objects from an include are
  // entered under the id of its entry as well: "door/hinge" is the object "hinge" in the file
  // included as "door".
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
  std::shared_ptr<LaterTemplates> LaterTemplateBuilds() override;
  Object* LoadResource(const std::string& kind, const std::string& path) override {
    // Stops an unknown kind at the field that names it. Passed on, it would be reported twice, by
    // the loader and by Checked.
    if (!loader_.HasResourceKind(kind)) {
      Error("unknown reference kind \"" + kind + "\"");
      return nullptr;
    }
    return Checked(path, loader_.LoadResource(kind, path, errors_));
  }

  // --- files used through "include"
  FileReadContext* outer = nullptr;  // the includer; null in a file read on its own
  // This and `given` point into parsed documents, the included file's and the includer's, so both
  // documents have to stay in memory until the fields are read. Either is null where its file has
  // no "params".
  const Json* declared = nullptr;    // the included file's "params"
  const Json* given = nullptr;       // the including entry's "params"
  std::vector<std::string> chain;    // the files including this one, outermost first

  bool ReadFile(const std::string& path, JsonDocument& doc) { return loader_.ReadJsonFile(path, doc, errors_); }
  // This file and the files including it, outermost first.
  std::vector<std::string> Chain() const { return chain.empty() ? std::vector<std::string>{file()} : chain; }
  // The chain already ends in the new file before anything in it is read, so an include found
  // inside can be compared with every file above it.
  std::unique_ptr<FileReadContext> Nested(const std::string& path) {
    auto n = std::make_unique<FileReadContext>(loader_, path, errors_);
    n->outer = this;
    n->chain = Chain();
    n->chain.push_back(path);
    return n;
  }

  // A given value is read in the includer's context and a default in this one, since a local id
  // means an object of the file it is written in. With {"speed": 3} declared and {"speed": 5}
  // given, `read` gets 5 and the outer context; with nothing given it gets 3 and this one.
  void ReadParam(const Json& name, const std::function<void(const Json&, ReadContext&)>& read) override {
    if (!outer) return ReadContext::ReadParam(name, read);
    if (!name.is_string()) return Error("\"param\" must name a parameter");
    const std::string n = name.get<std::string>();
    if (!declared || !declared->contains(n))
      return Error("unknown parameter \"" + n + "\"; declare it under \"params\"");
    if (given && given->contains(n)) {
      // The includer's context still stands at the include entry while the included fields are
      // read, so an error here points to a place such as /objects/2/params/speed.
      PathScope ps(*outer, "params");
      for (auto it = given->begin(); it != given->end(); ++it)
        if (it.key() == n) {
          PathScope ks(*outer, it.key());
          read(it.value(), *outer);
        }
      return;
    }
    const Json& byDefault = (*declared)[n];
    if (!byDefault.is_null()) read(byDefault, *this);  // a missing required one was reported at the include
  }

 private:
  // Adds an error at the referring field even when the loader returned null quietly, as it does
  // for an asset or template that failed before. Without it this file would pass as sound with a
  // reference missing.
  Object* Checked(const std::string& path, Object* o) {
    if (!o) Error("cannot load \"" + path + "\"");
    return o;
  }
  ContentLoader& loader_;
  ContentErrors& errors_;
};

// Templates of lazy references, built through the loader when first used. A reference may
// outlive the loader (an asset the world drops after it): it then builds nothing.
class ContentLoader::LaterBuilds final : public LaterTemplates {
 public:
  explicit LaterBuilds(ContentLoader& loader) : loader_(&loader) {}
  void Forget() { loader_ = nullptr; }

  bool Has(const std::string& path) override { return loader_ && loader_->HasFile(TemplateFilePath(path)); }
  Object* Build(const std::string& path, const ContentError& from) override {
    if (!loader_) return nullptr;
    // The caller hands over no error list, so this call gathers its own and logs it before
    // returning.
    ContentErrors errors;
    GameObject* go = loader_->LoadTemplate(path, errors);
    // A file that failed before answers null quietly: it was reported when it failed.
    if (!go && !errors.empty()) errors.push_back(from);
    if (!errors.empty()) loader_->Report(errors);
    return go;
  }
  void Report(const ContentError& error) override {
    if (loader_) loader_->Report({error});
  }

 private:
  // Not owned. The loader's destructor sets it to null through Forget, and the methods test it
  // because lazy references may hold this object longer than the loader lives.
  ContentLoader* loader_;
};

// A check reads every template as it goes, so all its errors come together.
std::shared_ptr<LaterTemplates> FileReadContext::LaterTemplateBuilds() {
  if (loader_.checkRun_) return nullptr;
  return loader_.later_;
}

// later_ keeps the address of this loader, so the loader has to stay where it was constructed.
ContentLoader::ContentLoader(World& world, fs::path root)
    : world_(world), builder_(world), root_(std::move(root)), later_(std::make_shared<LaterBuilds>(*this)) {}
ContentLoader::~ContentLoader() {
  // Comes first, so a lazy reference used during the rest of the teardown no longer reaches into
  // the loader.
  later_->Forget();
  // Another source may have been set since; only this loader's own registration is withdrawn.
  if (world_.sceneSource() == this) world_.SetSceneSource(nullptr);
  // A world that is ending drops every object itself, templates included.
  if (!world_.isEnding())
    for (auto& [path, go] : templates_) builder_.DestroyTree(go);
  // All resources are marked dead before the map frees the first one, so a handle from one to
  // another already reads as none while they are destroyed.
  for (auto& [key, r] : resources_) ObjectBuilder::MarkDead(*r);
}

// Registering a kind again replaces its factory. Leaving out `check` also removes the earlier one,
// so a new factory's objects are not judged by an old check.
void ContentLoader::RegisterResourceKind(const std::string& kind, ResourceFactory factory, ResourceCheck check) {
  factories_[kind] = std::move(factory);
  if (check)
    checks_[kind] = std::move(check);
  else
    checks_.erase(kind);
}

void ContentLoader::RegisterDetailedResourceKind(const std::string& kind, DetailedResourceFactory factory,
                                                 std::function<bool(const Json&)> isOfKind) {
  RegisterResourceKind(kind, [](const fs::path&, const std::string&, std::string&) { return nullptr; });
  detailedFactories_[kind] = std::move(factory);
  if (isOfKind) jsonKinds_[kind] = std::move(isOfKind);
}

namespace {

// No authored document comes near this; anything larger is a mistake (or an attack).
constexpr std::uintmax_t kMaxContentFileBytes = kMaxFileBytes;

// Reads one file under `root` into `out`; a file that is no JSON object is an error.
bool ReadContentFile(const fs::path& root, const std::string& path, JsonDocument& out, ContentErrors& errors) {
  std::string why;
  fs::path file;
  if (!ResolveContentFile(root, path, file, why)) {
    errors.push_back({path, "", why});
    return false;
  }
  std::error_code ec;
  // The error_code overload does not throw: a status that cannot be had fails one of the tests
  // below and becomes an ordinary content error. One query serves all three tests, which gives a
  // missing file, a folder and a device or pipe each their own message.
  const fs::file_status status = fs::status(file, ec);
  if (!fs::exists(status)) {
    errors.push_back({path, "", "file not found under the content root " + root.string()});
    return false;
  }
  if (fs::is_directory(status)) {
    errors.push_back({path, "", "is a folder, where a file is expected"});
    return false;
  }
  if (!fs::is_regular_file(status)) {
    errors.push_back({path, "", "is not a plain file"});
    return false;
  }
  std::string text;
  if (const FileRead read = ReadFileBytes(file, text, kMaxContentFileBytes); read != FileRead::Ok) {
    errors.push_back({path, "", "the file " + FileReadText(read, kMaxContentFileBytes)});
    return false;
  }
  if (!out.Parse(std::move(text), why)) {
    errors.push_back({path, "", "malformed JSON at " + why});
    return false;
  }
  // Callers look up keys on the root without testing its kind, so an array or a bare value has to
  // stop here.
  if (!out.root().is_object()) {
    errors.push_back({path, "", "the file must hold a JSON object"});
    return false;
  }
  return true;
}

// Project.json holds plain values only.
class PlainReadContext : public ReadContext {
 public:
  using ReadContext::ReadContext;
  GameObject* ResolveLocalObject(const std::string&) override { return Refused(); }
  Object* LoadAsset(const std::string&) override { return Refused(); }
  GameObject* LoadTemplate(const std::string&) override { return Refused(); }
  Object* LoadResource(const std::string&, const std::string&) override { return Refused(); }

 private:
  // Returns nullptr_t because that converts to both pointer types the overrides above return.
  std::nullptr_t Refused() {
    Error("this file takes no references");
    return nullptr;
  }
};

// Looks only at errors added since `from`, at the pointer itself or below it. "/scenes" matches
// "/scenes" and "/scenes/2" but not "/scenesOld", thanks to the added slash.
bool HasErrorAt(const ContentErrors& errors, size_t from, const std::string& pointer) {
  for (size_t i = from; i < errors.size(); ++i)
    if (errors[i].pointer == pointer || errors[i].pointer.rfind(pointer + "/", 0) == 0) return true;
  return false;
}

}  // namespace

bool ContentLoader::ReadJsonFile(const std::string& path, JsonDocument& out, ContentErrors& errors) const {
  return ReadContentFile(root_, path, out, errors);
}

// Project.json may be absent as long as the first scene already named in `out` exists; `out` then
// stays as it came. When there is a file, its values go into a copy, and `out` changes only if no
// error was added.
bool ContentLoader::ReadProject(const fs::path& root, Project& out, ContentErrors& errors) {
  static const std::string kFile = "Project.json";
  const size_t before = errors.size();
  std::error_code ec;
  if (!fs::exists(root / kFile, ec)) {
    if (!fs::is_regular_file(root / out.firstScene, ec))
      errors.push_back({kFile, "",
                        "not found, and the default first scene \"" + out.firstScene +
                            "\" does not exist either; give \"firstScene\""});
    return errors.size() == before;
  }
  JsonDocument doc;
  if (!ReadContentFile(root, kFile, doc, errors)) return false;
  PlainReadContext ctx(kFile, errors);
  Project read = out;
  ReadValue(read, doc.root(), ctx);
  // A value that could not be read has its error already, and testing what is left in its place
  // would report the same mistake twice. The later checks are guarded the same way.
  if (!HasErrorAt(errors, before, "/firstScene")) {
    PathScope s(ctx, "firstScene");
    std::string why;
    // The path is judged before the disk is asked, so a refused path is not looked up at all.
    if (!IsSafeContentPath(read.firstScene, why))
      ctx.Error(why);
    else if (!fs::is_regular_file(root / read.firstScene, ec))
      ctx.Error("the first scene \"" + read.firstScene + "\" does not exist under the content root");
  }
  if (!HasErrorAt(errors, before, "/scenes")) {
    PathScope list(ctx, "scenes");
    for (size_t i = 0; i < read.scenes.size(); ++i) {
      PathScope item(ctx, i);
      std::string why;
      if (!IsSafeContentPath(read.scenes[i], why))
        ctx.Error(why);
      else if (!fs::is_regular_file(root / read.scenes[i], ec))
        ctx.Error("the scene \"" + read.scenes[i] + "\" does not exist under the content root");
    }
  }
  if (!HasErrorAt(errors, before, "/screenSize") && !(read.screenSize.x > 0 && read.screenSize.y > 0)) {
    PathScope s(ctx, "screenSize");
    ctx.Error("expected [width, height] in pixels, both above 0");
  }
  if (errors.size() != before) return false;
  out = read;
  return true;
}

void ContentLoader::Report(const ContentErrors& errors) {
  // Holds the latest batch only; each report replaces the one before.
  lastErrors_ = errors;
  for (auto& e : errors) world_.log().LogError(e.ToString());
}

namespace {
void ReadObjectFields(Object& obj, const TypeInfo& type, const Json& fields, ReadContext& ctx) {
  if (!fields.is_object()) {
    ctx.Error(std::string("\"fields\" must be an object, found ") + JsonKindName(fields));
    return;
  }
  // An unknown field is reported and skipped and the rest are still read, so one load shows all
  // the mistakes in the object.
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
}  // namespace

// Asks the world first, then the assets still being read, then the known failures, and reads the
// file only after that. A known failure returns null without a new error.
Asset* ContentLoader::LoadAsset(const std::string& path, ContentErrors& errors) {
  if (Asset* a = world_.FindLoadedAsset(path)) return a;
  // When A names B and B names A, reading B finds A here and takes the address of the object still
  // being filled in. Code that runs during the read cannot count on A's fields being set yet.
  if (auto it = loadingAssets_.find(path); it != loadingAssets_.end()) return it->second;  // a cycle
  if (failed_.count(path)) return nullptr;
  std::unique_ptr<Asset> asset = ReadAssetFile(path, errors);
  if (!asset) {
    failed_.insert(path);
    return nullptr;
  }
  return builder_.AdoptAsset(std::move(asset));
}

// Makes a new asset from the file but neither hands it to the world nor remembers a failure;
// LoadAsset does both. An unknown key does not end the read at once, yet the error it adds makes
// the result null at the end.
std::unique_ptr<Asset> ContentLoader::ReadAssetFile(const std::string& path, ContentErrors& errors) {
  JsonDocument file;
  const size_t before = errors.size();
  if (!ReadJsonFile(path, file, errors)) return nullptr;
  const Json& doc = file.root();
  FileReadContext ctx(*this, path, errors);
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "type" && it.key() != "fields" && it.key() != "name") {
      PathScope s(ctx, it.key());
      ctx.Error("unknown key \"" + it.key() + "\" in a data asset");
    }
  if (!doc.contains("type") || !doc["type"].is_string()) {
    ctx.Error("a data asset needs \"type\": \"TypeName\"");
    return nullptr;
  }
  const std::string typeName = doc["type"].get<std::string>();
  const TypeInfo* type = Registry::Get().Find(typeName);
  {
    // Its own block, so errors about the type point at "type" and the scope is closed before the
    // fields are read.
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
  if (!type) return nullptr;
  // The test for the Asset kind above is what makes this downcast valid.
  std::unique_ptr<Asset> asset(static_cast<Asset*>(type->Create().release()));
  builder_.PrepareAsset(*asset, path);
  // The file's stem is the default name: "Items/Sword.json" is called "Sword" unless "name" says
  // otherwise.
  std::string name = fs::path(path).stem().string();
  if (doc.contains("name") && doc["name"].is_string()) name = doc["name"].get<std::string>();
  asset->SetName(name);
  // A reloaded asset already answers for its path; only a first load can be a cycle.
  const bool first = !world_.FindLoadedAsset(path);
  // Has to be entered before the fields are read, because a field may lead back to this file. It
  // is taken out again right after, before a failed asset is freed and the pointer goes stale.
  if (first) loadingAssets_[path] = asset.get();
  if (doc.contains("fields")) {
    PathScope s(ctx, "fields");
    ReadObjectFields(*asset, *type, doc["fields"], ctx);
  }
  if (first) loadingAssets_.erase(path);
  // Type rules run only during a check, once per asset, and only when its file was read without
  // errors.
  if (checkRun_ && errors.size() == before && checked_.insert(asset.get()).second)
    RunTypeChecks(*asset, *checkRun_, path, "/fields", doc.contains("fields") ? &doc["fields"] : nullptr, {});
  if (errors.size() != before) {
    // Another asset in a cycle may already refer to this one; that handle now reads as none.
    ObjectBuilder::MarkDead(*asset);
    return nullptr;
  }
  return asset;
}

GameObject* ContentLoader::LoadTemplate(const std::string& path, ContentErrors& errors) {
  // The cache, the cycle test and the failure list all use this file path, so different spellings
  // that lead to the same file share one tree.
  const std::string file = TemplateFilePath(path);
  if (auto it = templates_.find(file); it != templates_.end()) return it->second;
  if (auto at = std::find(loadingTemplates_.begin(), loadingTemplates_.end(), file); at != loadingTemplates_.end()) {
    // Building it would need it built first: an endless descent, refused with the chain.
    std::string chain;
    // The chain starts at the repeated file and not at the outermost one: while X builds A and A
    // builds B, a reference from B to A gives "A -> B -> A".
    for (auto it = at; it != loadingTemplates_.end(); ++it) chain += *it + " -> ";
    errors.push_back({file, "", "the template contains itself: " + chain + file});
    // The failure is not recorded here: the outer call that is building this file sees the added
    // error and records it.
    return nullptr;
  }
  if (failed_.count(file)) return nullptr;
  JsonDocument doc;
  if (!ReadJsonFile(file, doc, errors)) {
    failed_.insert(file);
    return nullptr;
  }
  std::vector<GameObject*> roots;
  // Marks the file as under construction while BuildObjects runs, since a field in it may load
  // further templates and come back to this method.
  loadingTemplates_.push_back(file);
  const bool built = BuildObjects(file, doc.root(), true, roots, errors);
  loadingTemplates_.pop_back();
  if (!built) {
    failed_.insert(file);
    return nullptr;
  }
  // BuildObjects returns true for a template only with exactly one root, so front() is there.
  templates_[file] = roots.front();
  return roots.front();
}

Object* ContentLoader::LoadResource(const std::string& kind, const std::string& path, ContentErrors& errors) {
  // The kind is part of the key, so one file loaded as two kinds gives two separate resources.
  const std::string key = kind + ":" + path;
  if (auto it = resources_.find(key); it != resources_.end()) return it->second.get();
  std::string why;
  fs::path file;
  if (!ResolveContentFile(root_, path, file, why)) {
    errors.push_back({path, "", why});
    return nullptr;
  }
  auto f = factories_.find(kind);
  if (f == factories_.end()) {
    errors.push_back({path, "", "unknown resource kind \"" + kind + "\""});
    return nullptr;
  }
  // A broken file is reported once, however often it is referred to.
  if (failed_.count(key)) return nullptr;
  std::unique_ptr<Object> made;
  if (auto d = detailedFactories_.find(kind); d != detailedFactories_.end()) {
    const size_t before = errors.size();
    made = d->second(file, path, errors);
    if (!made) {
      // A detailed factory writes its own errors. If it returns null without any, this general one
      // makes sure the failure is not silent.
      if (errors.size() == before) errors.push_back({path, "", "cannot load " + kind});
      failed_.insert(key);
      return nullptr;
    }
  } else {
    std::string error;
    made = f->second(file, path, error);
    if (!made) {
      errors.push_back({path, "", error.empty() ? "cannot load " + kind : error});
      return nullptr;
    }
    // The check runs only when decodeResources_ is set and the kind has one. Otherwise an object
    // the factory made is accepted as it is.
    if (auto c = checks_.find(kind); decodeResources_ && c != checks_.end() && !c->second(*made, file, error)) {
      errors.push_back({path, "", error.empty() ? "cannot decode " + kind : error});
      failed_.insert(key);
      return nullptr;
    }
  }
  builder_.AttachResource(*made);
  if (made->name().empty()) made->SetName(fs::path(path).stem().string());
  // Taken before the move below empties `made`. The object itself stays in place, so the pointer
  // remains good for as long as resources_ holds it.
  Object* raw = made.get();
  resources_[key] = std::move(made);
  return raw;
}

// False for a path that may not be used as well as for a missing file. HasTemplate answers the
// first case the other way round.
bool ContentLoader::HasFile(const std::string& path) const {
  fs::path file;
  std::string why;
  std::error_code ec;
  return ResolveContentFile(root_, path, file, why) && fs::is_regular_file(file, ec);
}

bool ContentLoader::HasTemplate(const std::string& path) {
  fs::path file;
  std::string why;
  std::error_code ec;
  // A path that may not be used is there to be refused when loaded, not skipped.
  return !ResolveContentFile(root_, TemplateFilePath(path), file, why) || fs::is_regular_file(file, ec);
}

Asset* ContentLoader::LoadAssetAndReport(const std::string& path) {
  ContentErrors errors;
  Asset* a = LoadAsset(path, errors);
  // An empty list is not reported, as that would wipe lastErrors_. Asking again for a file that
  // already failed therefore logs nothing and still returns null.
  if (!errors.empty()) Report(errors);
  return a;
}

GameObject* ContentLoader::LoadTemplateAndReport(const std::string& path) {
  ContentErrors errors;
  GameObject* go = LoadTemplate(path, errors);
  if (!errors.empty()) Report(errors);
  return go;
}

namespace {

// One scene or template file being built: its object entries and what each became.
struct ObjectsFile;

// An entry {"include": "Stages/X.json", "params": {...}}: another file's object tree built in
// place, its {"param": NAME} values taken from the entry.
struct Included {
  // `ctx` and `file` point into this document. Members are destroyed in reverse order, so being
  // declared first keeps it alive until both are gone.
  JsonDocument doc;
  std::unique_ptr<FileReadContext> ctx;
  std::unique_ptr<ObjectsFile> file;
};

// The three lists run parallel to the entries of `objects`: index i means the same entry in each,
// in every pass. `objects` is a reference, so the document it comes from must outlive this.
struct ObjectsFile {
  const Json& objects;
  std::vector<GameObject*> made;                                       // by entry; null where the entry had errors
  std::vector<std::vector<std::pair<Component*, size_t>>> components;  // component, its index in the entry
  std::vector<std::unique_ptr<Included>> included;                     // by entry; set for include entries
  ObjectsFile(const Json& objs) : objects(objs), made(objs.size()), components(objs.size()), included(objs.size()) {}
};

// Makes a misspelt key an error instead of a setting silently ignored. It only reports; the caller
// goes on with the keys it knows.
void CheckKeys(const Json& o, std::initializer_list<std::string_view> keys, const char* where, ReadContext& ctx) {
  for (auto it = o.begin(); it != o.end(); ++it)
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
      PathScope s(ctx, it.key());
      ctx.Error("unknown key \"" + it.key() + "\" " + where);
    }
}

void AddComponents(ObjectBuilder& builder, GameObject* go, const Json& cs,
                   std::vector<std::pair<Component*, size_t>>& out, ReadContext& ctx) {
  PathScope csScope(ctx, "components");
  if (!cs.is_array()) {
    ctx.Error("\"components\" must be an array");
    return;
  }
  const TypeInfo* transformType = Registry::Get().Find<Transform>();
  const TypeInfo* rectType = Registry::Get().Find<RectTransform>();
  for (size_t k = 0; k < cs.size(); ++k) {
    PathScope ck(ctx, k);
    const Json& c = cs[k];
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      ctx.Error("a component needs \"type\": \"TypeName\"");
      continue;
    }
    CheckKeys(c, {"type", "fields", "enabled"}, "on a component", ctx);
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    PathScope ts(ctx, "type");
    if (!type) {
      ctx.Error("unknown type \"" + typeName + "\"");
      continue;
    }
    // Transforms are refused because each object gets its own when it is created, chosen by
    // whether the entry has "rectTransform".
    if (type->kind() != TypeInfo::Kind::Component || type->IsAbstract() || type == transformType || type == rectType) {
      ctx.Error("\"" + typeName + "\" cannot be added as a component");
      continue;
    }
    bool enabled = true;
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean())
        enabled = c["enabled"].get<bool>();
      else
        ctx.Error("\"enabled\" must be a bool");
    }
    auto* comp = static_cast<Component*>(type->Create().release());
    builder.AddComponent(go, std::unique_ptr<Component>(comp), enabled);
    // The index is stored because refused entries leave gaps: if entry 0 is bad and entry 1 good,
    // `out` starts with index 1, and pass 2 has to find that entry's fields.
    out.push_back({comp, k});
  }
}

void CreateObjects(ObjectBuilder& builder, ObjectsFile& file, FileReadContext& ctx);
void LinkParents(ObjectBuilder& builder, ObjectsFile& file, std::vector<GameObject*>& roots, FileReadContext& ctx);
void DiscardObjects(ObjectBuilder& builder, ObjectsFile& file);

// True for an absent key too, so a caller still asks contains before reading it.
bool IsObjectOf(const Json& o, std::string_view key, ReadContext& ctx) {
  if (!o.contains(key) || o[key].is_object()) return true;
  PathScope s(ctx, key);
  ctx.Error("\"" + std::string(key) + "\" must be an object");
  return false;
}

// Builds the included file's tree (dormant, fields not yet read) and returns its root.
GameObject* BuildIncluded(ObjectBuilder& builder, const Json& entry, Included& inc, FileReadContext& ctx) {
  std::string path;
  {
    PathScope is(ctx, "include");
    if (!entry["include"].is_string()) {
      ctx.Error("\"include\" must be the content path of a file");
      return nullptr;
    }
    path = entry["include"].get<std::string>();
    // Only the files leading down to this entry are compared, so a file may be included twice side
    // by side, but not inside itself.
    const std::vector<std::string> chain = ctx.Chain();
    if (std::find(chain.begin(), chain.end(), path) != chain.end()) {
      std::string text;
      for (auto& f : chain) text += f + " -> ";
      ctx.Error("include cycle: " + text + path);
      return nullptr;
    }
    if (!ctx.ReadFile(path, inc.doc)) {
      // ReadFile has already said what is wrong with the file; this adds where it was asked for.
      ctx.Error("cannot include \"" + path + "\"");
      return nullptr;
    }
  }
  inc.ctx = ctx.Nested(path);
  FileReadContext& nctx = *inc.ctx;
  const Json& root = inc.doc.root();
  const size_t before = nctx.ErrorCount();
  CheckKeys(root, {"objects", "params"}, "in an included file", nctx);
  if (!root["objects"].is_array()) {
    nctx.Error("needs \"objects\": [ ... ]");
    return nullptr;
  }
  // Both are tested, and any return up to here happens, before an object is created, so there is
  // nothing to undo.
  if (!IsObjectOf(root, "params", nctx) || !IsObjectOf(entry, "params", ctx)) return nullptr;
  nctx.declared = root.contains("params") ? &root["params"] : nullptr;
  nctx.given = entry.contains("params") ? &entry["params"] : nullptr;
  inc.file = std::make_unique<ObjectsFile>(root["objects"]);
  std::vector<GameObject*> roots;
  {
    PathScope objScope(nctx, "objects");
    // May come back to BuildIncluded for includes inside this file, each with its own context and
    // document.
    CreateObjects(builder, *inc.file, nctx);
    LinkParents(builder, *inc.file, roots, nctx);
  }
  // The number of roots is judged only when nothing else went wrong, because a refused entry or
  // parent link changes it by itself.
  if (roots.size() != 1 && nctx.ErrorCount() == before)
    nctx.Error("an included file has exactly one root object (found " + std::to_string(roots.size()) + ")");
  if (nctx.ErrorCount() != before) {
    // The caller gets null and never learns of these objects, so they have to be destroyed here.
    DiscardObjects(builder, *inc.file);
    return nullptr;
  }
  // The includer's own mistakes do not stop the tree: its fields still get read and checked.
  if (nctx.given)
    for (auto it = nctx.given->begin(); it != nctx.given->end(); ++it)
      if (!nctx.declared || !nctx.declared->contains(it.key())) {
        PathScope ps(ctx, "params");
        PathScope ks(ctx, it.key());
        ctx.Error("\"" + path + "\" has no parameter \"" + it.key() + "\"");
      }
  // A parameter declared as null has no default and must be given: with {"speed": null} declared,
  // an entry without "speed" is an error.
  if (nctx.declared)
    for (auto it = nctx.declared->begin(); it != nctx.declared->end(); ++it)
      if (it.value().is_null() && !(nctx.given && nctx.given->contains(it.key())))
        ctx.Error("missing parameter \"" + it.key() + "\" of \"" + path + "\"");
  return roots[0];
}

// Pass 1: every object and component, so each local reference exists before fields are read.
void CreateObjects(ObjectBuilder& builder, ObjectsFile& file, FileReadContext& ctx) {
  // A bad entry is reported and skipped, leaving null in its place in `made`, and the loop goes on
  // to find the mistakes in the others.
  for (size_t i = 0; i < file.objects.size(); ++i) {
    PathScope at(ctx, i);
    const Json& o = file.objects[i];
    if (!o.is_object()) {
      ctx.Error("an object entry must be a JSON object");
      continue;
    }
    const bool include = o.contains("include");
    if (include)
      CheckKeys(o, {"id", "name", "parent", "active", "transform", "rectTransform", "include", "params"},
                "on an include", ctx);
    else
      CheckKeys(o, {"id", "name", "parent", "active", "transform", "rectTransform", "components"}, "on an object", ctx);
    std::string id = o.contains("id") && o["id"].is_string() ? o["id"].get<std::string>() : "";
    if (id.empty()) {
      ctx.Error("an object needs a non-empty string \"id\"");
      continue;
    }
    // The first object keeps the id, and the later one is not created.
    if (ctx.locals.count(id)) {
      PathScope s(ctx, "id");
      ctx.Error("duplicate object id \"" + id + "\"");
      continue;
    }
    if (include) {
      auto inc = std::make_unique<Included>();
      GameObject* go = BuildIncluded(builder, o, *inc, ctx);
      if (!go) continue;
      // The included file decides which kind of transform its root has; the entry can set its
      // fields but not change the kind.
      if (o.contains("rectTransform") && !dynamic_cast<RectTransform*>(go->transform())) {
        PathScope s(ctx, "rectTransform");
        ctx.Error("the included root has a plain transform; give \"transform\"");
      }
      // Name and active state from the entry replace those the included file gave its root.
      if (o.contains("name")) {
        PathScope s(ctx, "name");
        if (o["name"].is_string())
          go->SetName(o["name"].get<std::string>());
        else
          ctx.Error("\"name\" must be a string");
      }
      if (o.contains("active")) {
        PathScope s(ctx, "active");
        if (o["active"].is_boolean())
          builder.SetActiveSelf(go, o["active"].get<bool>());
        else
          ctx.Error("\"active\" must be a bool");
      }
      file.made[i] = go;
      // The root is known by the entry's id alone, and the loop below leaves it out. Nested
      // includes add up: an entry "house" whose file includes "door" also yields
      // "house/door/hinge".
      ctx.locals[id] = go;
      // Objects inside the included tree are reachable as "id/localId".
      for (auto& [local, inner] : inc->ctx->locals)
        if (inner != go) ctx.locals[id + "/" + local] = inner;
      // Pass 2 and the type checks return to this document and context, so they are kept with the
      // file and not dropped after creation.
      file.included[i] = std::move(inc);
      continue;
    }
    std::string name = id;
    if (o.contains("name")) {
      if (o["name"].is_string()) {
        name = o["name"].get<std::string>();
      } else {
        PathScope s(ctx, "name");
        ctx.Error("\"name\" must be a string");
      }
    }
    // The kind of transform is settled at creation by the mere presence of "rectTransform". Its
    // fields are read in pass 2.
    GameObject* go = builder.NewObject(name, o.contains("rectTransform"));
    file.made[i] = go;
    ctx.locals[id] = go;
    if (o.contains("active")) {
      if (o["active"].is_boolean()) {
        builder.SetActiveSelf(go, o["active"].get<bool>());
      } else {
        PathScope s(ctx, "active");
        ctx.Error("\"active\" must be a bool");
      }
    }
    if (o.contains("components")) AddComponents(builder, go, o["components"], file.components[i], ctx);
  }
}

// The hierarchy, in file order so sibling order follows the file.
void LinkParents(ObjectBuilder& builder, ObjectsFile& file, std::vector<GameObject*>& roots, FileReadContext& ctx) {
  for (size_t i = 0; i < file.objects.size(); ++i) {
    GameObject* go = file.made[i];
    if (!go) continue;
    PathScope at(ctx, i);
    const Json& parentId = file.objects[i]["parent"];
    // A null parent makes a root. An object whose parent is faulty is not added to `roots`, but
    // its error fails the whole build anyway.
    if (parentId.is_null()) {
      roots.push_back(go);
      continue;
    }
    PathScope ps(ctx, "parent");
    if (!parentId.is_string()) {
      ctx.Error("\"parent\" must be an object id");
      continue;
    }
    // The table also holds objects inside includes, so an entry can hang its object under
    // "door/hinge".
    auto it = ctx.locals.find(parentId.get<std::string>());
    if (it == ctx.locals.end()) {
      ctx.Error("no object with id \"" + parentId.get<std::string>() + "\" in this file");
      continue;
    }
    // With a under b already linked, b naming a as its parent is caught here, because a is found
    // below b. Linking it would close a loop that no walk up the tree could leave.
    if (it->second->transform()->IsChildOf(go->transform())) {
      ctx.Error("parent cycle");
      continue;
    }
    builder.SetParent(go, it->second);
  }
}

// Pass 2: transforms and component fields, now that every local reference resolves.
void ReadFieldsOfObjects(ObjectsFile& file, FileReadContext& ctx) {
  const TypeInfo* transformType = Registry::Get().Find<Transform>();
  const TypeInfo* rectType = Registry::Get().Find<RectTransform>();
  for (size_t i = 0; i < file.objects.size(); ++i) {
    // Objects that exist are read even when pass 1 reported errors for others, so both kinds of
    // mistake come out in one load.
    GameObject* go = file.made[i];
    if (!go) continue;
    PathScope at(ctx, i);
    const Json& o = file.objects[i];
    if (Included* inc = file.included[i].get()) {
      // The included tree's own fields first, so the entry's placement wins.
      PathScope objScope(*inc->ctx, "objects");
      ReadFieldsOfObjects(*inc->file, *inc->ctx);
    }
    if (o.contains("transform") && o.contains("rectTransform")) {
      PathScope ks(ctx, "rectTransform");
      ctx.Error("give either \"transform\" or \"rectTransform\"");
    } else if (o.contains("transform")) {
      PathScope ks(ctx, "transform");
      ReadObjectFields(*go->transform(), *transformType, o["transform"], ctx);
    } else if (o.contains("rectTransform")) {
      PathScope ks(ctx, "rectTransform");
      ReadObjectFields(*go->transform(), *rectType, o["rectTransform"], ctx);
    }
    for (auto [comp, k] : file.components[i]) {
      const Json& cj = o["components"][k];
      // A component without "fields" keeps the values it was created with.
      if (!cj.contains("fields")) continue;
      PathScope cs(ctx, "components");
      PathScope ci(ctx, k);
      PathScope fs(ctx, "fields");
      ReadObjectFields(*comp, *comp->GetTypeInfo(), cj["fields"], ctx);
    }
  }
}

// The types' own rules over a file built without errors, included trees with their includes.
void CheckBuiltObjects(ObjectsFile& file, FileReadContext& ctx, ContentCheckRun& run, std::vector<IncludeHop>& hops) {
  for (size_t i = 0; i < file.objects.size(); ++i) {
    // No path scope is open during the checks, so the pointer is put together by hand in the same
    // form as the errors of the passes.
    const std::string entry = "/objects/" + std::to_string(i);
    if (Included* inc = file.included[i].get()) {
      // `hops` is the route of includes from the outermost file down to the one being checked.
      // Each level adds its step before going down and removes it after, so checks at this level
      // see only the steps above them.
      hops.push_back({ctx.file(), entry, inc->ctx->given, inc->ctx->file()});
      CheckBuiltObjects(*inc->file, *inc->ctx, run, hops);
      hops.pop_back();
    }
    for (auto [comp, k] : file.components[i]) {
      const Json& cj = file.objects[i]["components"][k];
      RunTypeChecks(*comp, run, ctx.file(), entry + "/components/" + std::to_string(k) + "/fields",
                    cj.contains("fields") ? &cj["fields"] : nullptr, hops);
    }
  }
}

void DiscardObjects(ObjectBuilder& builder, ObjectsFile& file) {
  // Top objects are collected before any is destroyed, as the parent test must not touch an object
  // that is already gone. Destroying a top takes its children with it, and the root of an include
  // is in `made` like any other object.
  std::vector<GameObject*> tops;
  for (GameObject* go : file.made)
    if (go && !go->transform()->parent()) tops.push_back(go);
  for (GameObject* go : tops) builder.DestroyTree(go);
}

}  // namespace

// All or nothing: on success `roots` holds the parentless objects in file order, and on failure
// the objects built are destroyed and `roots` is empty. Reading fields can load assets and further
// templates, and their errors land in the same list and fail this file too.
bool ContentLoader::BuildObjects(const std::string& path, const Json& doc, bool isTemplate,
                                 std::vector<GameObject*>& roots, ContentErrors& errors) {
  const size_t before = errors.size();
  FileReadContext ctx(*this, path, errors);
  if (isTemplate) {
    CheckKeys(doc, {"objects"}, "in a template", ctx);
  } else {
    CheckKeys(doc, {"objects", "settings"}, "in a scene", ctx);
    if (doc.contains("settings") && !doc["settings"].is_object()) {
      PathScope s(ctx, "settings");
      ctx.Error("\"settings\" must be an object");
    }
  }
  if (!doc["objects"].is_array()) {
    ctx.Error("needs \"objects\": [ ... ]");
    return false;
  }
  ObjectsFile file(doc["objects"]);
  {
    PathScope objScope(ctx, "objects");
    CreateObjects(builder_, file, ctx);
    LinkParents(builder_, file, roots, ctx);
  }
  if (isTemplate && roots.size() != 1 && errors.size() == before)
    ctx.Error("a template has exactly one root object (found " + std::to_string(roots.size()) + ")");
  {
    PathScope objScope(ctx, "objects");
    ReadFieldsOfObjects(file, ctx);
  }
  // Type rules are run only over a tree that was read without errors, so they do not add
  // complaints caused by values that failed to load.
  if (checkRun_ && errors.size() == before) {
    std::vector<IncludeHop> hops;
    CheckBuiltObjects(file, ctx, *checkRun_, hops);
  }
  if (errors.size() != before) {
    DiscardObjects(builder_, file);
    // These pointers lead to objects just destroyed, so the caller must not see them.
    roots.clear();
    return false;
  }
  return true;
}

// Builds through the loader's own builder; the one passed in is not used. Scenes are not entered
// in failed_, so a scene that failed is read afresh the next time, and failedScene_ names the last
// failure until a scene builds.
bool ContentLoader::BuildScene(const std::string& path, ObjectBuilder&, std::vector<GameObject*>& roots) {
  ContentErrors errors;
  JsonDocument file;
  if (!ReadJsonFile(path, file, errors) || !BuildObjects(path, file.root(), false, roots, errors)) {
    Report(errors);
    failedScene_ = path;
    return false;
  }
  failedScene_.clear();
  return true;
}

}  // namespace engine
