/*
 * Writes a log line and then asks the world to quit, in a method that callbacks reach by its
 * registered name.
 */
#include "game/Utility/Behaviours/QuitApplication.h"

#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

void QuitApplication::Register(engine::Registry& r) {
  r.Add<QuitApplication, engine::Component>("QuitApplication")
      .Method("_Inspector_Quit", &QuitApplication::_Inspector_Quit);
}

void QuitApplication::_Inspector_Quit() {
  world().log().Log("The player quit the game");
  world().Quit();
}
