/*
 * Registers the 2D collider types under one key, so repeated calls are harmless, and creates a
 * world's Physics2D up front instead of at the first collider or query.
 */
#include "engine/physics2d/Physics2DModule.h"

#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterPhysics2DTypes() {
  Registry::Get().Once("engine.physics2d", [](Registry& r) {
    Collider2D::Register(r);
    BoxCollider2D::Register(r);
    CircleCollider2D::Register(r);
    PolygonCollider2D::Register(r);
  });
}

void InstallPhysics2D(World& world) { Physics2D::Of(world); }

}  // namespace engine
