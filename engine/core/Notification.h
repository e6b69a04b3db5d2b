#pragma once
// A C#-style event: handlers added and removed by key, called in the order added.
// Removing during a call is safe; handlers added during a call run from the next one.

#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  // `key` identifies the handler for Remove (usually the subscribing object).
  void Add(const void* key, Handler h) { entries_.push_back({key, std::move(h), true}); }
  void Remove(const void* key) {
    for (auto& e : entries_)
      if (e.key == key && e.live) {
        e.live = false;
        break;
      }
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.live = false;
    Compact();
  }
  bool HasSubscribers() const {
    for (auto& e : entries_)
      if (e.live) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i)
      if (entries_[i].live) {
        Handler h = entries_[i].handler;  // the entry may be removed while it runs
        h(args...);
      }
    --depth_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    const void* key;
    Handler handler;
    bool live;
  };
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace engine
