#pragma once
// Common base of most game components, and the markers that tell authoring tools how
// to fill a field. None of them does anything at run time.

#include "engine/core/Component.h"

namespace ZK_Auto_Inject_Components {

class AutoInjectComponents : public engine::Component {
 public:
  static void Register(engine::Registry& r);
};

struct InjectComponentAttribute {};         // a component on the same object
struct InjectComponentInChildAttribute {};  // a component on a child object
struct InjectSOAttribute {};                // a data asset (channel or value)
struct InjectPrefabAttribute {};            // an authored template
struct [[deprecated("Used InjectSO")]] InjectGameEventSOAttribute{};
struct InjectGameObjectByNameAttribute {};  // a scene object found by name

}  // namespace ZK_Auto_Inject_Components
