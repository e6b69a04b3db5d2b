#pragma once
// A bone of a skeleton's setup pose, as the export gives it. Angles are degrees,
// counter-clockwise; y is up.

#include <string>

namespace engine {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // listed before this bone; -1 for a root
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float shearX = 0, shearY = 0;
  float length = 0;
};

}  // namespace engine
