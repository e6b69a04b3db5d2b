#include "game/Game/TrackData.h"

#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/store/SettingsStore.h"

void TrackData::SendTrack(engine::World& world, const std::string& nameEvent) {
  engine::SettingsStore& store = world.Get<engine::SettingsStore>();
  if (store.GetInt(nameEvent, 0) != 0) return;
  // Analytics must never stop play: whatever fails here is dropped. The flag is written
  // before the send, so a failed send is not retried.
  try {
    world.log().Log("FBE Send Event : " + nameEvent);
    store.SetInt(nameEvent, 1);
    world.Get<engine::Analytics>().LogEvent(nameEvent);
  } catch (...) {
  }
}

void TrackData::SendTrack(const std::string& nameEvent) {
  if (engine::World* world = engine::World::Current()) SendTrack(*world, nameEvent);
}
