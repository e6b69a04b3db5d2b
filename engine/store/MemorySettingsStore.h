#pragma once
// A settings store that lives only as long as the object: for tests, and the
// place settings go when no file can be kept.

#include <map>
#include <string>
#include <variant>

#include "engine/store/SettingsStore.h"

namespace engine {

class MemorySettingsStore : public SettingsStore {
 public:
  using Value = std::variant<int, float>;

  int GetInt(const std::string& key, int fallback = 0) override;
  float GetFloat(const std::string& key, float fallback = 0) override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;

  // Puts a value of either kind, for filling the store from another one.
  void Set(const std::string& key, Value value);
  std::size_t Size() const { return values_.size(); }

 private:
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
