#pragma once
// The scenes of a build in order, so that a scene can be loaded by its index (the
// project's "scenes" list; the first scene is index 0).

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

class SceneList {
 public:
  explicit SceneList(std::vector<std::string> paths = {}) : paths_(std::move(paths)) {}
  // The world's list, an empty one installed when missing.
  static SceneList& Of(World& world);

  // Null when the index is outside the list.
  const std::string* PathOf(int index) const {
    return index >= 0 && index < static_cast<int>(paths_.size()) ? &paths_[static_cast<size_t>(index)] : nullptr;
  }
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace engine
