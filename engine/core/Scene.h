#pragma once
// A loaded scene: its root objects in order.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  bool isPersistent() const { return persistent_; }

 private:
  friend class World;
  std::string name_;
  std::string path_;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
