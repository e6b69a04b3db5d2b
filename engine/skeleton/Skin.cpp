/*
 * Keeps attachments in one flat list searched from the front, where skipped kinds are remembered
 * by name but never returned for drawing.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

const RegionAttachment* Skin::Find(int slot, std::string_view attachment) const {
  for (auto& e : entries_)
    if (e.slot == slot && e.drawn && e.name == attachment) return &e.region;
  return nullptr;
}

bool Skin::Names(int slot, std::string_view attachment) const {
  for (auto& e : entries_)
    if (e.slot == slot && e.name == attachment) return true;
  return false;
}

void Skin::Add(int slot, RegionAttachment attachment) {
  // Copied first, because the attachment itself is moved into the entry below.
  std::string name = attachment.name;
  entries_.push_back({slot, std::move(name), true, std::move(attachment)});
}

void Skin::AddSkipped(int slot, std::string name) { entries_.push_back({slot, std::move(name), false, {}}); }

}  // namespace engine
