/*
 * Registers the shared component base under its namespaced name, with no fields or methods of its
 * own.
 */
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

#include "engine/reflect/Registry.h"

namespace ZK_Auto_Inject_Components {

void AutoInjectComponents::Register(engine::Registry& r) {
  r.Add<AutoInjectComponents, engine::Component>("ZK_Auto_Inject_Components::AutoInjectComponents");
}

}  // namespace ZK_Auto_Inject_Components
