#pragma once
// Where a world gets its scenes, templates and data assets from (the content loader). The
// world decides when scenes come and go; the source only builds.

#include <string>
#include <vector>

namespace engine {

class Asset;
class GameObject;
class ObjectBuilder;

class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Builds a scene file's objects dormant through `builder` and gives their roots in
  // file order. False when the file has errors, which the source reports; nothing is
  // left built then.
  virtual bool BuildScene(const std::string& path, ObjectBuilder& builder, std::vector<GameObject*>& roots) = 0;
  // A data asset by content path, loaded once per run; null (reported) when it cannot be.
  virtual Asset* LoadAsset(const std::string& path) = 0;
  // A template's root by resource path ("Prefab/X") or content path, built once per run and
  // kept dormant to instantiate; null (reported) when it cannot be.
  virtual GameObject* LoadTemplate(const std::string& path) = 0;
  // The template's file is there: optional templates are skipped quietly when it is not.
  virtual bool HasTemplate(const std::string& path) = 0;
};

}  // namespace engine
