/*
 * Ties a collider to its world's Physics2D: enabling adds it, disabling removes it, and its shapes
 * are not read until a query there.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/World.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/reflect/Registry.h"

namespace engine {

void Collider2D::Register(Registry& r) {
  r.Add<Collider2D, Component>("Collider2D").Field("layer", &Collider2D::layer_).Field("offset", &Collider2D::offset_);
}

void Collider2D::OnEnable() { Physics2D::Of(world()).Add(this); }
void Collider2D::OnDisable() { Physics2D::Of(world()).Remove(this); }

}  // namespace engine
