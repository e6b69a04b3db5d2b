#pragma once
// A bone of a posed skeleton: its local pose and, after UpdateWorldTransform, its world
// transform (skeleton space: a 2x2 matrix and a position, y up).

#include "engine/base/Math.h"
#include "engine/skeleton/BoneData.h"

namespace engine {

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void SetToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
  }
  // A point in the bone's space, in skeleton space.
  Vector2 LocalToWorld(Vector2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
  float WorldRotationX() const;
};

}  // namespace engine
