/*
 * Implements the int and float settings assets, which follow the same pattern. OnEnable loads the
 * stored value into memory, and Save updates memory first and then the store. UpdateAmount and
 * ReturnDefault both end in Save, so their changes reach both places. The authored key selects the
 * store entry, and value is the copy that readers see.
 */
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/store/SettingsStore.h"
#include "game/Utility/SaveAndLoadData/FloatSaveAndLoadSO.h"
#include "game/Utility/SaveAndLoadData/IntSaveAndLoadSO.h"

void IntSaveAndLoadSO::Register(engine::Registry& r) {
  r.Add<IntSaveAndLoadSO, engine::Asset>("IntSaveAndLoadSO")
      .Field("loggerSave", &IntSaveAndLoadSO::loggerSave)
      .Field("loggerEnable", &IntSaveAndLoadSO::loggerEnable)
      .Field("keyPrefab", &IntSaveAndLoadSO::keyPrefab)
      .Field("value", &IntSaveAndLoadSO::value)
      .Field("valueDefault", &IntSaveAndLoadSO::valueDefault)
      .Method("Save", &IntSaveAndLoadSO::Save)
      .Method("Load", &IntSaveAndLoadSO::Load)
      .Method("ReturnDefault", &IntSaveAndLoadSO::ReturnDefault)
      .Method("UpdateAmount", &IntSaveAndLoadSO::UpdateAmount);
}

// Replaces the copy in memory, so a value set directly on the field and not saved is lost.
void IntSaveAndLoadSO::Load() { value = world().Get<engine::SettingsStore>().GetInt(keyPrefab, valueDefault); }

void IntSaveAndLoadSO::Save(int newValue) {
  value = newValue;
  if (loggerSave) world().log().Log("[Save Int] " + keyPrefab + " : " + std::to_string(newValue));
  // Written on each call, even when the number is unchanged.
  world().Get<engine::SettingsStore>().SetInt(keyPrefab, newValue);
}

void IntSaveAndLoadSO::ReturnDefault() {
  auto& store = world().Get<engine::SettingsStore>();
  if (store.HasKey(keyPrefab)) store.DeleteKey(keyPrefab);
  // Save writes the default under the key just deleted, so the entry exists again afterwards.
  Save(valueDefault);
}

void IntSaveAndLoadSO::UpdateAmount(int amount) {
  // Adding as unsigned makes an overflow wrap instead of being undefined: 2147483647 plus 1
  // becomes -2147483648. A negative amount subtracts, so 10 with -3 gives 7.
  Save(static_cast<int>(static_cast<unsigned>(value) + static_cast<unsigned>(amount)));
}

void IntSaveAndLoadSO::OnEnable() {
  if (loggerEnable) world().log().Log("OnEnable  : " + name());
  // From here on the authored value is replaced by the stored one, or by valueDefault when the
  // store falls back.
  Load();
}

void FloatSaveAndLoadSO::Register(engine::Registry& r) {
  r.Add<FloatSaveAndLoadSO, engine::Asset>("FloatSaveAndLoadSO")
      .Field("loggerSave", &FloatSaveAndLoadSO::loggerSave)
      .Field("loggerEnable", &FloatSaveAndLoadSO::loggerEnable)
      .Field("keyPrefab", &FloatSaveAndLoadSO::keyPrefab)
      .Field("value", &FloatSaveAndLoadSO::value)
      .Field("valueDefault", &FloatSaveAndLoadSO::valueDefault)
      .Method("Save", &FloatSaveAndLoadSO::Save)
      .Method("Load", &FloatSaveAndLoadSO::Load)
      .Method("ReturnDefault", &FloatSaveAndLoadSO::ReturnDefault)
      .Method("UpdateAmount", &FloatSaveAndLoadSO::UpdateAmount);
}

void FloatSaveAndLoadSO::Load() { value = world().Get<engine::SettingsStore>().GetFloat(keyPrefab, valueDefault); }

// Memory is updated before the store, so value already holds the new number when the log line and
// the write happen.
void FloatSaveAndLoadSO::Save(float newValue) {
  value = newValue;
  if (loggerSave) world().log().Log("[Save Float] " + keyPrefab + " : " + engine::text::FormatFloat(newValue));
  world().Get<engine::SettingsStore>().SetFloat(keyPrefab, newValue);
}

void FloatSaveAndLoadSO::ReturnDefault() {
  auto& store = world().Get<engine::SettingsStore>();
  if (store.HasKey(keyPrefab)) store.DeleteKey(keyPrefab);
  Save(valueDefault);
}

// There is no clamping: 1.5 with an amount of -2 saves -0.5.
void FloatSaveAndLoadSO::UpdateAmount(float amount) { Save(value + amount); }

void FloatSaveAndLoadSO::OnEnable() {
  if (loggerEnable) world().log().Log("OnEnable  : " + name());
  Load();
}
