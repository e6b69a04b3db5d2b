/*
 * Hands the authored event name to a TrackData, which does the sending.
 */
#include "game/Game/FirebaseLogEvent.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void FirebaseLogEvent::Register(engine::Registry& r) {
  r.Add<FirebaseLogEvent, engine::Component>("FirebaseLogEvent")
      .Field("_nameEvent", &FirebaseLogEvent::_nameEvent)
      .Method("OnLogEvent", &FirebaseLogEvent::OnLogEvent);
}

void FirebaseLogEvent::OnLogEvent() {
  // The pointer is public and may have been emptied, so it is filled again before use.
  if (!_trackData) _trackData = std::make_unique<TrackData>();
  _trackData->SendTrack(world(), _nameEvent);
}
