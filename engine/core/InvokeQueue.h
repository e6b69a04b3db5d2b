#pragma once
// Delayed invocation of registered methods by name, due by scaled game time. An
// invocation scheduled while the due ones run waits for the next frame, even with no
// delay, so a method that schedules itself cannot loop within one frame.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

class Component;
struct MethodInfo;

class InvokeQueue {
 public:
  void Schedule(Component* target, const MethodInfo* method, std::string name, double due);
  // Every pending invocation of `target`, or only those of one method.
  void Cancel(const Component* target, const std::string* method = nullptr);
  bool IsInvoking(const Component* target) const;
  // Calls everything due by `now` that was scheduled before this call, earliest first.
  void RunDue(double now);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    uint64_t seq;
    Ref<Component> target;
    const MethodInfo* method;
    std::string name;
    bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  std::vector<Entry> entries_;  // min-heap by due time, then scheduling order
  uint64_t seq_ = 0;
};

}  // namespace engine
