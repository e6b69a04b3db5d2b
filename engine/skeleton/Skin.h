#pragma once
// A named set of attachments, per slot and attachment name.

#include <string>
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
  std::string name_;
  std::vector<Entry> entries_;
};

}  // namespace engine
