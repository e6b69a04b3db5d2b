#pragma once
// One lifecycle event of the ad mediation layer: handlers run in the order they were
// subscribed. A handler may subscribe or unsubscribe others while the event runs; the
// change takes effect from the next delivery.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Unsubscribe.
  int Subscribe(Handler h) {
    handlers_.push_back({++lastToken_, std::move(h)});
    return lastToken_;
  }
  void Unsubscribe(int token) {
    std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { handlers_.clear(); }
  size_t size() const { return handlers_.size(); }

  void Raise(Args... args) const {
    const auto copy = handlers_;
    for (const Entry& e : copy) e.handler(args...);
  }

 private:
  struct Entry {
    int token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  int lastToken_ = 0;
};

}  // namespace engine
