#pragma once
// A textured rectangle placed on a slot's bone: the only kind of attachment the engine
// draws. Its picture is a sprite file of its own, or a region of an atlas page.

#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/render/Sprite.h"

namespace engine {

struct RegionAttachment {
  std::string name;
  std::string path;  // picture name; the attachment name unless the export says otherwise
  float x = 0, y = 0;
  float rotation = 0;
  float scaleX = 1, scaleY = 1;
  float width = 0, height = 0;
  Color color;

  // The picture: a whole sprite, or the part of an atlas page between the uvs.
  Ref<Sprite> image;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v grows downwards, as in the picture
  // The region is stored on its page turned a quarter clockwise.
  bool rotated = false;

  // Corners in bone space, in the order bottom-left, top-left, top-right, bottom-right
  // (x, y pairs), and the texture coordinates of the same corners.
  float offsets[8] = {};
  float uvs[8] = {};

  // Fills `offsets` and `uvs` from the fields above.
  void UpdateGeometry();
};

}  // namespace engine
