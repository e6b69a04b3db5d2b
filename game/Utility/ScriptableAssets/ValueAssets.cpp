/*
 * Publishes the int, bool and list assets to the registry under string names, with their values,
 * defaults and the operations that can be called by name. The assets keep their behaviour in their
 * headers; these functions only bind names to members.
 */
#include "engine/reflect/Registry.h"
#include "game/Utility/ScriptableAssets/BoolVariableSO.h"
#include "game/Utility/ScriptableAssets/ContainerSO.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

// SetVariableCustom is not published; OnSetValue makes the same assignment. OnUpdateAmount adds in
// unsigned arithmetic, so INT_MAX plus 1 gives INT_MIN.
void IntVariableSO::Register(engine::Registry& r) {
  r.Add<IntVariableSO, engine::Asset>("IntVariableSO")
      .Field("description", &IntVariableSO::description)
      .Field("intValue", &IntVariableSO::intValue)
      .Field("valueDefault", &IntVariableSO::valueDefault)
      .Method("OnSetValue", &IntVariableSO::OnSetValue)
      .Method("OnReturnDefault", &IntVariableSO::OnReturnDefault)
      .Method("OnUpdateAmount", &IntVariableSO::OnUpdateAmount);
}

void BoolVariableSO::Register(engine::Registry& r) {
  r.Add<BoolVariableSO, engine::Asset>("BoolVariableSO")
      .Field("description", &BoolVariableSO::description)
      .Field("boolValue", &BoolVariableSO::boolValue)
      .Field("valueDefault", &BoolVariableSO::valueDefault)
      .Method("In_SetValue", &BoolVariableSO::In_SetValue)
      .Method("In_ReturnDefault", &BoolVariableSO::In_ReturnDefault)
      .Method("SetReturnDefault", &BoolVariableSO::SetReturnDefault);
}

// ReturnDefault is inherited from the template, so a lambda taking the concrete type calls it.
// With container {5, 6, 7} and defaults {1, 2} it leaves {1, 2, 7}.
void IntContainerSO::Register(engine::Registry& r) {
  r.Add<IntContainerSO, engine::Asset>("IntContainerSO")
      .Field("description", &IntContainerSO::description)
      .Field("container", &IntContainerSO::container)
      .Field("defaultContainer", &IntContainerSO::defaultContainer)
      .Action("ReturnDefault", [](IntContainerSO& c) { c.ReturnDefault(); });
}

// std::vector<bool> packs its elements, so ReturnDefault assigns them through proxies, not bool
// references.
void BoolContainerSO::Register(engine::Registry& r) {
  r.Add<BoolContainerSO, engine::Asset>("BoolContainerSO")
      .Field("description", &BoolContainerSO::description)
      .Field("container", &BoolContainerSO::container)
      .Field("defaultContainer", &BoolContainerSO::defaultContainer)
      .Action("ReturnDefault", [](BoolContainerSO& c) { c.ReturnDefault(); });
}
