#include "engine/skeleton/RegionAttachment.h"

#include <cmath>

namespace engine {

void RegionAttachment::UpdateGeometry() {
  const float hw = width * 0.5f * scaleX, hh = height * 0.5f * scaleY;
  const float r = rotation * mathf::Deg2Rad;
  const float cs = std::cos(r), sn = std::sin(r);
  const float local[8] = {-hw, -hh, -hw, hh, hw, hh, hw, -hh};
  for (int i = 0; i < 8; i += 2) {
    offsets[i] = local[i] * cs - local[i + 1] * sn + x;
    offsets[i + 1] = local[i] * sn + local[i + 1] * cs + y;
  }
  if (!rotated) {
    const float uv[8] = {u0, v1, u0, v0, u1, v0, u1, v1};
    for (int i = 0; i < 8; ++i) uvs[i] = uv[i];
  } else {
    // Turned a quarter clockwise on the page: the picture's top-left sits at the
    // region's top-right, its bottom-left at the region's top-left.
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    for (int i = 0; i < 8; ++i) uvs[i] = uv[i];
  }
}

}  // namespace engine
