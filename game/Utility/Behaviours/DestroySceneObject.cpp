/*
 * Destroys the authored target through the world when the registered method is called; an empty
 * reference makes the call do nothing.
 */
#include "game/Utility/Behaviours/DestroySceneObject.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void DestroySceneObject::Register(engine::Registry& r) {
  r.Add<DestroySceneObject, engine::Component>("DestroySceneObject")
      .Field("_destroyObj", &DestroySceneObject::_destroyObj)
      .Method("_Inspector_Destroy", &DestroySceneObject::_Inspector_Destroy);
}

void DestroySceneObject::_Inspector_Destroy() {
  if (_destroyObj) world().Destroy(_destroyObj.Get());
}
