#pragma once
// One-shot analytics sender: each event name goes out at most once per installation.
// It keeps no state of its own; the sent flags live in the settings store, so any
// number of instances can share the work.

#include <string>

namespace engine {
class World;
}

class TrackData {
 public:
  // Sends `nameEvent` unless the store already flags it as sent.
  void SendTrack(engine::World& world, const std::string& nameEvent);
  // The same for the world running on this thread; does nothing without one.
  void SendTrack(const std::string& nameEvent);
};
