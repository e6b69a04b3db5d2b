/*
 * Attachments are appended to a list, and a hash index maps each slot and name to the one list
 * position that lookups use.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

const RegionAttachment* Skin::Find(int slot, std::string_view attachment) const {
  const auto it = first_.find(View{slot, attachment});
  if (it == first_.end() || !entries_[it->second].drawn) return nullptr;
  // Points into the vector, so a later Add or AddSkipped can invalidate it.
  return &entries_[it->second].region;
}

bool Skin::Names(int slot, std::string_view attachment) const { return first_.count(View{slot, attachment}) > 0; }

void Skin::Add(int slot, RegionAttachment attachment) {
  std::string name = attachment.name;
  entries_.push_back({slot, std::move(name), true, std::move(attachment)});
  Index(entries_.size() - 1);
}

void Skin::AddSkipped(int slot, std::string name) {
  entries_.push_back({slot, std::move(name), false, {}});
  Index(entries_.size() - 1);
}

void Skin::Index(size_t entry) {
  const Entry& e = entries_[entry];
  // On a duplicate key the earlier position stays, unless only the newcomer is drawn: skipped 0,
  // then drawn 1 and 2, ends at 1.
  const auto [it, added] = first_.try_emplace(Key{e.slot, e.name}, entry);
  // Find answers with the first drawn one; Names with any.
  if (!added && !entries_[it->second].drawn && e.drawn) it->second = entry;
}

}  // namespace engine
