#pragma once
// Builds scenes, templates and data assets from the JSON files under the content root.
// Never trusts a file: every error is collected with file and JSON pointer, and a file
// with errors builds nothing. Reading and building live in ContentLoader.cpp, checking in
// ContentLoaderCheck.cpp, reloading in ContentLoaderReload.cpp.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ResourceKinds.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/SceneSource.h"
#include "engine/json/Json.h"
#include "engine/reflect/ContentError.h"

namespace engine {

class World;
class Object;
class Asset;
class GameObject;
class TypeInfo;
class ContentCheckRun;
struct Project;

class ContentLoader : public SceneSource, public ResourceKinds {
 public:
  using ResourceFactory = ResourceKinds::Factory;
  using ResourceCheck = ResourceKinds::Check;
  using DetailedResourceFactory = ResourceKinds::DetailedFactory;

  ContentLoader(World& world, std::filesystem::path root);
  ~ContentLoader() override;

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // Project.json under `root`, read as a record and checked: the first scene must be a
  // file under the root. A missing Project.json keeps the defaults.
  static bool ReadProject(const std::filesystem::path& root, Project& out, ContentErrors& errors);

  Asset* LoadAsset(const std::string& path, ContentErrors& errors);
  GameObject* LoadTemplate(const std::string& path, ContentErrors& errors);
  Object* LoadResource(const std::string& kind, const std::string& path, ContentErrors& errors) override;
  bool HasFile(const std::string& path) const override;
  // As above, writing any errors to the world's log.
  Asset* LoadAssetAndReport(const std::string& path);
  GameObject* LoadTemplateAndReport(const std::string& path);

  // SceneSource: errors go to the world's log and to lastErrors().
  bool BuildScene(const std::string& path, ObjectBuilder& builder, std::vector<GameObject*>& roots) override;
  Asset* LoadAsset(const std::string& path) override { return LoadAssetAndReport(path); }
  GameObject* LoadTemplate(const std::string& path) override { return LoadTemplateAndReport(path); }
  bool HasTemplate(const std::string& path) override;

  // --- checking (ContentLoaderCheck.cpp)
  // Builds a scene file's objects without bringing them to life, then drops them.
  void ValidateObjectsFile(const std::string& path, ContentErrors& errors);
  // Project.json and every .json file under the root: scenes, templates, assets.
  // `Pictures::Decoded` also decodes every referenced resource in full, as `check` does;
  // `Pictures::AsPlayed` reads them as a game loads them (their headers).
  enum class Pictures { Decoded, AsPlayed };
  void CheckAll(ContentErrors& errors, Pictures pictures = Pictures::Decoded);
  // What CheckAll takes a .json file as: a file used through "include" (it has "params"
  // and "objects"), a resource of a detailed kind, a data asset ("type"), a scene (under
  // Scenes/), else a template.
  enum class FileKind { Include, Resource, Asset, Scene, Template };
  FileKind KindOf(const std::string& path, const Json& root) const;
  // A file under the root read as JSON: an object, or errors.
  bool ReadJsonFile(const std::string& path, JsonDocument& out, ContentErrors& errors) const;
  // One .json file under the root, checked as CheckAll checks it (a file used through
  // "include" only is checked through its uses, so not here).
  void CheckFile(const std::string& path, ContentErrors& errors);
  // Every .json file under the root, sorted; folders that cannot be read are errors.
  std::vector<std::string> JsonFiles(ContentErrors& errors) const;

  // --- content changed while the game runs (ContentLoaderReload.cpp)
  // The cached template of a content file ("Resources/Prefab/Popup.json"), or null.
  GameObject* FindTemplate(const std::string& file) const;
  bool IsResourceLoaded(const std::string& path) const;
  // The files that include `file` ("include"), directly or through others, sorted.
  std::vector<std::string> IncludersOf(const std::string& file) const;
  // Builds a cached template's file again, dormant, beside the cached one; null with the
  // errors when it does not build. Hand it to TakeOver or DropTree.
  GameObject* BuildTemplateAgain(const std::string& file, ContentErrors& errors);
  // The cached template becomes what `fresh` was built as, keeping its root object and
  // root components (matched by type, in order), so every reference held to them sees
  // the new version; the objects below the root are the fresh ones. `fresh` is used up.
  void TakeOver(const std::string& file, GameObject* fresh);
  void DropTree(GameObject* fresh);
  // Reads a loaded data asset's file again into it (it resets, as when first loaded);
  // false with the errors, the asset unchanged, when the file does not read.
  bool RereadAsset(const std::string& path, ContentErrors& errors);
  // Files that failed are read again the next time they are asked for.
  void ForgetFailures() { failed_.clear(); }

  // ResourceKinds.
  void RegisterResourceKind(const std::string& kind, ResourceFactory factory, ResourceCheck check = {}) override;
  void RegisterDetailedResourceKind(const std::string& kind, DetailedResourceFactory factory,
                                    std::function<bool(const Json& root)> isOfKind = {}) override;
  bool HasResourceKind(const std::string& kind) const override { return factories_.count(kind) != 0; }

  const ContentErrors& lastErrors() const { return lastErrors_; }
  // The scene last asked for, when it failed to build and no scene has built since.
  const std::string& failedScene() const { return failedScene_; }

 private:
  friend class FileReadContext;
  class LaterBuilds;
  // Builds the objects of a scene or template file, dormant. Returns the roots.
  bool BuildObjects(const std::string& path, const Json& doc, bool isTemplate, std::vector<GameObject*>& roots,
                    ContentErrors& errors);
  // A data asset built from its file, not yet the world's; null with the errors.
  std::unique_ptr<Asset> ReadAssetFile(const std::string& path, ContentErrors& errors);
  void Report(const ContentErrors& errors);
  // The detailed resource kind a JSON document is of, or null.
  const std::string* JsonResourceKind(const Json& root) const;

  World& world_;
  ObjectBuilder builder_;
  std::filesystem::path root_;
  std::map<std::string, GameObject*> templates_;
  std::map<std::string, Asset*> loadingAssets_;
  std::vector<std::string> loadingTemplates_;  // the templates being built, outermost first
  std::map<std::string, ResourceFactory> factories_;
  std::map<std::string, ResourceCheck> checks_;
  bool decodeResources_ = false;         // while CheckAll runs
  ContentCheckRun* checkRun_ = nullptr;  // while CheckAll runs: the types' own rules run over what is built
  std::set<const Object*> checked_;      // the objects whose rules ran in this run
  std::map<std::string, DetailedResourceFactory> detailedFactories_;
  std::map<std::string, std::function<bool(const Json&)>> jsonKinds_;
  std::map<std::string, std::unique_ptr<Object>> resources_;
  std::set<std::string> failed_;
  ContentErrors lastErrors_;
  std::string failedScene_;
  std::shared_ptr<LaterBuilds> later_;  // what lazy references read from this loader build through
};

}  // namespace engine
