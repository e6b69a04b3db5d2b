#pragma once
// Says what happens in a game as it plays (the scene, a level starting, the answer the
// player chose, the popup shown), a line each, for a demo on a machine without a display.

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "game/Events/GameEventData.h"

namespace app {

class Narrator {
 public:
  // Narrates `world` to `out` from its next frame on; the world keeps the narrator.
  static void Attach(engine::World& world, std::ostream& out);

  Narrator(engine::World& world, std::ostream& out) : world_(world), out_(out) {}

 private:
  void Observe();
  void Say(const std::string& what);

  engine::World& world_;
  std::ostream& out_;
  ZK_GameEvent::GameEventDataPtr answerClicked_ = ZK_GameEvent::NewGameEventData();
  bool subscribed_ = false;
  std::string scene_;
  int level_ = 0;  // instance id of the level playing
  std::string popup_ = "none";
};

}  // namespace app
