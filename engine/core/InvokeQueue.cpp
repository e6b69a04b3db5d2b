/*
 * Holds delayed calls in a binary heap with the earliest due time in front. Schedule pushes an
 * entry, RunDue pops and calls what is due, and Cancel erases entries and restores the heap. The
 * sequence number breaks ties and also tells which entries existed before a run began.
 */
#include "engine/core/InvokeQueue.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

void InvokeQueue::Schedule(Component* target, const MethodInfo* method, std::string name, double due) {
  entries_.push_back({due, seq_++, Ref<Component>(target), method, std::move(name)});
  std::push_heap(entries_.begin(), entries_.end(), std::greater<Entry>());
}

void InvokeQueue::Cancel(const Component* target, const std::string* method) {
  auto gone = [&](const Entry& e) { return e.target.Get() == target && (!method || e.name == *method); };
  const auto before = entries_.size();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
  if (entries_.size() != before) std::make_heap(entries_.begin(), entries_.end(), std::greater<Entry>());
}

bool InvokeQueue::IsInvoking(const Component* target) const {
  for (auto& e : entries_)
    if (e.target.Get() == target) return true;
  return false;
}

void InvokeQueue::RunDue(double now) {
  // With seq_ at 7, entries 0 to 6 may run; one scheduled meanwhile gets 7 or more and is set
  // aside even if due.
  const uint64_t limit = seq_;
  std::vector<Entry> later;
  while (!entries_.empty() && entries_.front().due <= now + 1e-6) {
    // The entry leaves the heap before its method is called, because that method may schedule or
    // cancel and so change entries_.
    std::pop_heap(entries_.begin(), entries_.end(), std::greater<Entry>());
    Entry e = std::move(entries_.back());
    entries_.pop_back();
    if (e.seq >= limit) {
      later.push_back(std::move(e));
      continue;
    }
    // A target destroyed since scheduling reads as null, and its call is dropped.
    if (Component* c = e.target.Get()) e.method->call(*c, Value());
  }
  for (auto& e : later) {
    entries_.push_back(std::move(e));
    std::push_heap(entries_.begin(), entries_.end(), std::greater<Entry>());
  }
}

}  // namespace engine
