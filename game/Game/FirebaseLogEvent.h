#pragma once
// Sends one authored analytics event, once per installation, when authored content asks.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/Game/TrackData.h"

class FirebaseLogEvent : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void OnLogEvent();

  std::string _nameEvent;
  std::unique_ptr<TrackData> _trackData = std::make_unique<TrackData>();
};
