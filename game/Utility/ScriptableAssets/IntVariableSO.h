#pragma once
// An in-memory int shared through an asset; back to its default on every load.

#include <string>

#include "engine/core/Asset.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"
#include "game/Utility/ScriptableAssets/IVariable.h"

class IntVariableSO : public engine::Asset,
                      public IVariable<int>,
                      public ZK_Conditions_Inspector_Game::ITypeCondition<int> {
 public:
  static void Register(engine::Registry& r);

  int& VariableCustom() override { return intValue; }
  void SetVariableCustom(int value) override { intValue = value; }
  int ValueCondition() const override { return intValue; }
  void OnSetValue(int value) { intValue = value; }
  void OnReturnDefault() { intValue = valueDefault; }
  // Plain 32-bit wrap-around, no bounds.
  void OnUpdateAmount(int amount) {
    intValue = static_cast<int>(static_cast<unsigned>(intValue) + static_cast<unsigned>(amount));
  }
  void OnEnable() override { intValue = valueDefault; }

  std::string description;
  int intValue = 0;
  int valueDefault = 0;
};
