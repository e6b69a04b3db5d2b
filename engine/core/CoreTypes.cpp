/*
 * Passes one registry to the static Register function of four object-model classes, GameObject
 * first and RectTransform last.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterCoreTypes(Registry& r) {
  GameObject::Register(r);
  Component::Register(r);
  Transform::Register(r);
  RectTransform::Register(r);
}

}  // namespace engine
