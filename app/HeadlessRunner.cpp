/*
 * Plays the game without a window, under a script or for a set number of game seconds. The script
 * is loaded first because it can change the options the rest of the boot uses. Status 2 marks a
 * wrong command line, and 1 content or a world that would not start.
 */
#include "app/HeadlessRunner.h"

#include <iostream>

#include "app/Boot.h"
#include "app/Narrator.h"
#include "app/PlayerScript.h"
#include "engine/content/ContentWatcher.h"

namespace app {

int RunHeadless(const Options& given) {
  PlayerScript script;
  if (!given.script.empty()) {
    std::string error;
    if (!script.Load(given.script, error)) {
      // A script that cannot be read or checked is a wrong command line: nothing ran.
      std::cerr << error << "\n";
      return 2;
    }
  }
  const Options o = script.WithStartScene(given);
  std::string content, error;
  Project project;
  if (!PrepareContent(o, content, project, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!SafeAreaFitsStartScreen(o, project, error)) {
    std::cerr << "riddlestage: " << error << "\n";
    return 2;
  }
  ScriptHost host(o, project, content);
  // Registered before Start, so the narrator can be there from the first world on.
  if (o.narrate) host.OnNewWorld([](engine::World& world) { Narrator::Attach(world, std::cout); });
  if (!host.Start(error)) {
    std::cerr << error << "\n";
    return 1;
  }
  if (!o.script.empty()) return script.Run(host, std::cerr);
  engine::World& world = host.world();
  if (auto* watcher = world.TryGet<engine::ContentWatcher>()) {
    // Looks between frames, every half second of game time.
    const double end = world.clock().Now() + o.seconds.value_or(10.0) - 1e-9;
    while (world.clock().Now() < end && !world.quitRequested()) {
      world.Step();
      watcher->PollWhenDue();
    }
    return 0;
  }
  world.AdvanceSeconds(o.seconds.value_or(10.0));
  return 0;
}

}  // namespace app
