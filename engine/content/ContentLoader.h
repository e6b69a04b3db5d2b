#pragma once
// Builds scenes, templates and data assets from the JSON files under the content root.
// Never trusts a file: every error is collected with file and JSON pointer, and a file
// with errors builds nothing.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
struct Project;

class ContentLoader : public SceneSource {
 public:
  // Makes a resource (sprite, clip, ...) from a file; null with `error` set on failure.
  using ResourceFactory =
      std::function<std::unique_ptr<Object>(const std::filesystem::path& file, const std::string& path, std::string& error)>;

  ContentLoader(World& world, std::filesystem::path root);
  ~ContentLoader() override;

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // Project.json under `root`, read as a record and checked: the first scene must be a
  // file under the root. A missing Project.json keeps the defaults.
  static bool ReadProject(const std::filesystem::path& root, Project& out, ContentErrors& errors);

  Asset* LoadAsset(const std::string& path, ContentErrors& errors);
  GameObject* LoadTemplate(const std::string& path, ContentErrors& errors);
  Object* LoadResource(const std::string& kind, const std::string& path, ContentErrors& errors);
  // As above, writing any errors to the world's log.
  Asset* LoadAssetAndReport(const std::string& path);
  GameObject* LoadTemplateAndReport(const std::string& path);

  // SceneSource: errors go to the world's log and to lastErrors().
  bool BuildScene(const std::string& path, ObjectBuilder& builder, std::vector<GameObject*>& roots) override;
  Asset* LoadAsset(const std::string& path) override { return LoadAssetAndReport(path); }

  // Builds a scene file's objects without bringing them to life, then drops them.
  void ValidateObjectsFile(const std::string& path, ContentErrors& errors);
  // Project.json and every .json file under the root: scenes, templates, assets.
  void CheckAll(ContentErrors& errors);

  void RegisterResourceKind(const std::string& kind, ResourceFactory factory);
  // A kind whose files report every problem with its place in the file. JSON files that
  // `isOfKind` recognises are checked as this kind by CheckAll, not as templates.
  using DetailedResourceFactory = std::function<std::unique_ptr<Object>(const std::filesystem::path& file,
                                                                        const std::string& path, ContentErrors& errors)>;
  void RegisterDetailedResourceKind(const std::string& kind, DetailedResourceFactory factory,
                                    std::function<bool(const Json& root)> isOfKind = {});
  bool HasResourceKind(const std::string& kind) const { return factories_.count(kind) != 0; }

  const ContentErrors& lastErrors() const { return lastErrors_; }

 private:
  friend class FileReadContext;
  bool ReadJsonFile(const std::string& path, JsonDocument& out, ContentErrors& errors) const;
  // Builds the objects of a scene or template file, dormant. Returns the roots.
  bool BuildObjects(const std::string& path, const Json& doc, bool isTemplate, std::vector<GameObject*>& roots,
                    ContentErrors& errors);
  void Report(const ContentErrors& errors);

  World& world_;
  ObjectBuilder builder_;
  std::filesystem::path root_;
  std::map<std::string, GameObject*> templates_;
  std::map<std::string, Asset*> loadingAssets_;
  std::vector<std::string> loadingTemplates_;  // the templates being built, outermost first
  std::map<std::string, ResourceFactory> factories_;
  std::map<std::string, DetailedResourceFactory> detailedFactories_;
  std::map<std::string, std::function<bool(const Json&)>> jsonKinds_;
  std::map<std::string, std::unique_ptr<Object>> resources_;
  std::set<std::string> failed_;
  ContentErrors lastErrors_;
};

}  // namespace engine
