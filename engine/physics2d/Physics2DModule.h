#pragma once

namespace engine {

class World;

// The 2D colliders (BoxCollider2D, CircleCollider2D, PolygonCollider2D). Idempotent.
void RegisterPhysics2DTypes();
// The world's 2D physics service.
void InstallPhysics2D(World& world);

}  // namespace engine
