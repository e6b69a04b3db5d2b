/*
 * Maps keys to names and back by scanning one table; matching is case-sensitive, and a miss leaves
 * out untouched.
 */
#include "engine/input/KeyCode.h"

namespace engine {

bool KeyCodeFromName(const std::string& name, KeyCode& out) {
  for (auto& [n, key] : EnumNames<KeyCode>::names)
    if (name == n) {
      out = key;
      return true;
    }
  return false;
}

std::string KeyCodeName(KeyCode key) {
  for (auto& [n, k] : EnumNames<KeyCode>::names)
    if (k == key) return n;
  return "None";
}

}  // namespace engine
