#pragma once
// One lifecycle event of the ad mediation layer: handlers run in the order they were
// subscribed. A handler may subscribe or unsubscribe others while the event runs; the
// change takes effect from the next delivery.
//
// A delivery walks the handlers in place (no copy of the list): each handler is kept
// where it is while it runs, a handler subscribed during a delivery is skipped by it,
// one unsubscribed during a delivery still gets it, and the list is tidied once the
// outermost delivery is over.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Unsubscribe.
  int Subscribe(Handler h) {
    handlers_.push_back(std::make_unique<Entry>(Entry{++lastToken_, serial_, 0, std::move(h)}));
    return lastToken_;
  }
  void Unsubscribe(int token) {
    for (auto& e : handlers_)
      if (e->token == token) Remove(*e);
    Tidy();
  }
  void Clear() {
    for (auto& e : handlers_) Remove(*e);
    Tidy();
  }
  size_t size() const {
    size_t n = 0;
    for (const auto& e : handlers_) n += e->removedAt == 0;
    return n;
  }

  void Raise(Args... args) const {
    const uint64_t serial = ++serial_;
    ++depth_;
    struct Leave {
      const AdEvent* event;
      ~Leave() {
        --event->depth_;
        event->Tidy();
      }
    } leave{this};
    // By index: a handler subscribed meanwhile may move the list, not the entries.
    for (size_t i = 0; i < handlers_.size(); ++i) {
      const Entry& e = *handlers_[i];
      if (e.addedAt < serial && (e.removedAt == 0 || e.removedAt >= serial)) e.handler(args...);
    }
  }

 private:
  struct Entry {
    int token;
    uint64_t addedAt;    // the last delivery begun before it was subscribed
    uint64_t removedAt;  // 0 while subscribed; else the last delivery begun before it left
    Handler handler;
  };

  void Remove(Entry& e) {
    if (e.removedAt == 0) e.removedAt = serial_ ? serial_ : 1;
  }
  // Lets go of the handlers that left, unless a delivery may still be running them.
  void Tidy() const {
    if (depth_ == 0) std::erase_if(handlers_, [](const auto& e) { return e->removedAt != 0; });
  }

  mutable std::vector<std::unique_ptr<Entry>> handlers_;  // tidied after a delivery
  int lastToken_ = 0;
  mutable uint64_t serial_ = 0;  // deliveries begun
  mutable int depth_ = 0;        // deliveries running
};

}  // namespace engine
