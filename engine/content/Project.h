#pragma once
// content/Project.json: what a launch needs to know about the content.

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

template <class T>
struct RecordBuilder;

struct Project {
  std::string firstScene = "Scenes/Home.json";
  Vector2 screenSize{1080, 1920};  // the reference size the UI is authored at
  // The build's scenes in order, for loading a scene by its index; may be empty.
  std::vector<std::string> scenes;

  static void Describe(RecordBuilder<Project>& b);
};

}  // namespace engine
