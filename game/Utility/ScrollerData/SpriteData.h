#pragma once
// A named picture: one entry of a picture list (one level's picture in level select).

#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Sprite.h"

struct SpriteData {
  std::string name;
  engine::Ref<engine::Sprite> image;

  static void Describe(engine::RecordBuilder<SpriteData>& b) {
    b.Field("name", &SpriteData::name).Field("image", &SpriteData::image);
  }
};
