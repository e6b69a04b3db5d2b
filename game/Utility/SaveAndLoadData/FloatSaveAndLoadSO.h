#pragma once
// A float kept in the settings store under an authored key.

#include <string>

#include "engine/core/Asset.h"
#include "game/Utility/SaveAndLoadData/ISaveAndLoadSO.h"

class FloatSaveAndLoadSO : public engine::Asset, public ISaveAndLoadSO<float> {
 public:
  static void Register(engine::Registry& r);

  float Variable() const override { return value; }
  // In memory only; nothing is written to the store.
  float VariableCustom() const { return value; }
  void SetVariableCustom(float v) { value = v; }
  void Load() override;
  void Save(float newValue) override;
  void ReturnDefault() override;
  void UpdateAmount(float amount);
  void OnEnable() override;

  bool loggerSave = false;
  bool loggerEnable = false;
  std::string keyPrefab;
  float value = 0;
  float valueDefault = 0;
};
