#pragma once
// The engine's persistent key-value store of settings: ints and floats under
// text keys. Keys are arbitrary text and are only ever treated as data.

#include <string>

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // A missing key, or a value of the other kind under the key, reads as
  // `fallback`. Reads never fail.
  virtual int GetInt(const std::string& key, int fallback = 0) = 0;
  virtual float GetFloat(const std::string& key, float fallback = 0) = 0;

  // Writing replaces whatever the key held, of either kind.
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;

  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;

  // The writes between the two land together or not at all, so a crash never keeps
  // half of them. Batches nest: only the outermost one commits.
  virtual void BeginBatch() {}
  virtual void CommitBatch() {}

  // Every write outlives the game being killed once its call returns; this also puts
  // them on the disk, for a machine that may lose power while the game is away (the
  // host calls it when the game goes to the background).
  virtual void Sync() {}
};

// A batch for the writes of one scope: values that must agree are saved together.
class SettingsBatch {
 public:
  explicit SettingsBatch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
  ~SettingsBatch() { store_.CommitBatch(); }
  SettingsBatch(const SettingsBatch&) = delete;
  SettingsBatch& operator=(const SettingsBatch&) = delete;

 private:
  SettingsStore& store_;
};

}  // namespace engine
