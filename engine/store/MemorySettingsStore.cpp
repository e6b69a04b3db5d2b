/*
 * Holds settings in a map of typed values, so nothing here writes them to disk. Both setters go
 * through one function.
 */
#include "engine/store/MemorySettingsStore.h"

namespace engine {

int MemorySettingsStore::GetInt(const std::string& key, int fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A value stored as another type is not converted: it yields the fallback, as a missing key
  // does.
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

float MemorySettingsStore::GetFloat(const std::string& key, float fallback) {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

void MemorySettingsStore::SetInt(const std::string& key, int value) { Set(key, value); }

void MemorySettingsStore::SetFloat(const std::string& key, float value) { Set(key, value); }

bool MemorySettingsStore::HasKey(const std::string& key) { return values_.find(key) != values_.end(); }

void MemorySettingsStore::DeleteKey(const std::string& key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

// Replaces the type along with the value: an int overwritten by a float reads as missing through
// GetInt.
void MemorySettingsStore::Set(const std::string& key, Value value) { values_.insert_or_assign(key, value); }

}  // namespace engine
