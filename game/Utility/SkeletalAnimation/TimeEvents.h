#pragma once
// The timing both animation players share: arming their time events for a play and
// firing those that have come due, in array order.

#include <vector>

namespace skeletal {

// `plays` counts the armings, so that firing can tell when a response started a new play.
template <class Event>
void ArmTimeEvents(std::vector<Event>& events, float animDuration, unsigned& plays) {
  ++plays;
  for (Event& e : events) {
    e.isEventTrigger = false;
    e.animDuration = animDuration * e.percent;
  }
}

template <class Event>
void FireDueTimeEvents(std::vector<Event>& events, float elapsed, const unsigned& plays) {
  const unsigned play = plays;
  // By index: a response may play again, which re-arms the list in place.
  for (size_t i = 0; i < events.size(); ++i) {
    Event& e = events[i];
    if (e.isEventTrigger || elapsed < e.animDuration) continue;
    // Marked before the response runs, so a response that plays again re-arms it for good.
    e.isEventTrigger = true;
    e.response.Invoke();
    // The rest belong to the new play now and count from its own start, from the next frame.
    if (plays != play) return;
  }
}

}  // namespace skeletal
