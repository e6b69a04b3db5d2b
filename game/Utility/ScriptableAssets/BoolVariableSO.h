#pragma once
// An in-memory bool shared through an asset; back to its default on every load.

#include <string>

#include "engine/core/Asset.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"
#include "game/Utility/ScriptableAssets/IVariable.h"

class BoolVariableSO : public engine::Asset,
                       public IVariable<bool>,
                       public ZK_Conditions_Inspector_Game::ITypeCondition<bool> {
 public:
  static void Register(engine::Registry& r);

  bool& VariableCustom() override { return boolValue; }
  void SetVariableCustom(bool value) override { boolValue = value; }
  bool ValueCondition() const override { return boolValue; }
  void In_SetValue(bool value) { boolValue = value; }
  void In_ReturnDefault() { boolValue = valueDefault; }
  // Changes the default only; the value follows at the next restore.
  void SetReturnDefault(bool value) { valueDefault = value; }
  void OnEnable() override { boolValue = valueDefault; }

  std::string description;
  bool boolValue = false;
  bool valueDefault = false;
};
