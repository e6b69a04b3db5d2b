#pragma once
// A loaded scene: its root objects in order and its authored settings.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  bool isPersistent() const { return persistent_; }
  const nlohmann::json& settings() const { return settings_; }

 private:
  friend class World;
  friend class ContentLoader;
  std::string name_;
  std::string path_;
  bool persistent_ = false;
  nlohmann::json settings_ = nlohmann::json::object();
  std::vector<GameObject*> roots_;
};

}  // namespace engine
