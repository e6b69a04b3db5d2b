/*
 * Keeps an int in memory alongside its entry in the settings store, and doubles as a condition
 * source, so IntCondition can compare the amount directly. Both getters return the copy in memory
 * without asking the store.
 */
#pragma once
// An int kept in the settings store under an authored key.

#include <string>

#include "engine/core/Asset.h"
#include "game/Utility/ConditionsInspector/ITypeCondition.h"
#include "game/Utility/SaveAndLoadData/ISaveAndLoadSO.h"

class IntSaveAndLoadSO : public engine::Asset,
                         public ISaveAndLoadSO<int>,
                         public ZK_Conditions_Inspector_Game::ITypeCondition<int> {
 public:
  static void Register(engine::Registry& r);

  int Variable() const override { return value; }
  int ValueCondition() const override { return value; }
  void Load() override;
  void Save(int newValue) override;
  void ReturnDefault() override;
  void UpdateAmount(int amount);
  void OnEnable() override;

  bool loggerSave = false;
  bool loggerEnable = false;
  std::string keyPrefab;
  int value = 0;
  // Load hands this to the store as the fallback, and ReturnDefault saves it.
  int valueDefault = 0;
};
