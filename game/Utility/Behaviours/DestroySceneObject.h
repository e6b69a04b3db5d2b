#pragma once
// Destroys an authored object when a callback list asks.

#include "engine/core/Component.h"

class DestroySceneObject : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void _Inspector_Destroy();

  engine::Ref<engine::GameObject> _destroyObj;
};
