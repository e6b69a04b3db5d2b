#pragma once
// A named set of attachments, per slot and attachment name.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/skeleton/RegionAttachment.h"

namespace engine {

class Skin {
 public:
  explicit Skin(std::string name = {}) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // Null when the skin holds no such attachment for the slot.
  const RegionAttachment* Find(int slot, std::string_view attachment) const;
  // Whether the export names the attachment for the slot, drawn or not (kinds the engine
  // skips still count).
  bool Names(int slot, std::string_view attachment) const;

  void Add(int slot, RegionAttachment attachment);
  void AddSkipped(int slot, std::string name);
  size_t attachmentCount() const { return entries_.size(); }

 private:
  struct Entry {
    int slot;
    std::string name;
    bool drawn;
    RegionAttachment region;
  };
  // A slot and attachment name, owned (Key) or looked up (View).
  struct View {
    int slot;
    std::string_view name;
  };
  struct Key {
    int slot;
    std::string name;
    operator View() const { return {slot, name}; }
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const View& v) const {
      return std::hash<std::string_view>{}(v.name) * 31u + static_cast<std::size_t>(v.slot);
    }
  };
  struct Same {
    using is_transparent = void;
    bool operator()(const View& a, const View& b) const { return a.slot == b.slot && a.name == b.name; }
  };
  void Index(size_t entry);

  std::string name_;
  std::vector<Entry> entries_;
  // The entry Find answers with for each slot and name (the first drawn one, else the
  // first): a skeleton with many slots has as many entries.
  std::unordered_map<Key, size_t, Hash, Same> first_;
};

}  // namespace engine
