#pragma once
// Where each named item of a list is, by name: lookups stay constant-time in a skeleton of
// many bones or slots. The list only grows while it is read, and names do not change once
// listed, so the index catches up with what was added since it last looked.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class NameIndex {
 public:
  // The position of the first item named `name` in `items` (each has a `name`), or -1.
  template <class List>
  int Find(const List& items, std::string_view name) {
    if (items.size() < indexed_) Clear();
    for (; indexed_ < items.size(); ++indexed_) byName_.emplace(items[indexed_].name, static_cast<int>(indexed_));
    const auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
  }
  void Clear() {
    byName_.clear();
    indexed_ = 0;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> byName_;
  std::size_t indexed_ = 0;
};

}  // namespace engine
