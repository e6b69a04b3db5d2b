/*
 * Backs the logging templates with a switch kept in the current world and a writer that sends
 * lines to that world's log. With no current world, logging reads as off, and setting the switch
 * or writing does nothing.
 */
#include "game/Utility/Logger/GameLogger.h"

#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace {
// Starts off, so nothing is logged until SetEnabled(true) is called.
struct DevLogSwitch {
  bool on = false;
};
}  // namespace

bool GameLogger::Enabled() {
  engine::World* w = engine::World::Current();
  return w && w->Statics<DevLogSwitch>().on;
}

void GameLogger::SetEnabled(bool on) {
  if (engine::World* w = engine::World::Current()) w->Statics<DevLogSwitch>().on = on;
}

std::string GameLogger::SetLogColor(const std::string& infor, engine::Color color) {
  return "<color=#" + engine::text::ColorHex(color.r, color.g, color.b, color.a) + ">" + infor + "</color>";
}

void GameLogger::Write(bool error, const std::string& line) {
  engine::World* w = engine::World::Current();
  if (!w) return;
  if (error)
    w->log().LogError(line);
  else
    w->log().Log(line);
}
