#pragma once
// What a 2D ray test found: the collider (null for no hit), where, and how far along.

#include "engine/base/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
