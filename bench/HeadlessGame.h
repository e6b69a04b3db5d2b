#pragma once
// Worlds over the shipped content for the benchmark programs: a fresh world with every
// engine extension installed and no scene, and the headless game as the command line
// runs it (virtual clock, fresh data in a folder of its own, the log not echoed).

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "app/PlayerScript.h"
#include "engine/core/World.h"

namespace rsbench {

// No scene is loaded: what a benchmark measures is built into it by hand.
inline std::unique_ptr<engine::World> FreshWorld(std::string& contentDir) {
  contentDir = app::ResolveContentDir("");
  app::Project project;
  std::string error;
  app::LoadProject(contentDir, project, error);
  return app::MakeWorld(contentDir, project, 5489u, nullptr);
}

// Made but not started (`Start`), so a benchmark can time the start alone. `scene` empty starts
// at the project's first scene (the loading screen); the data folder `data` is emptied.
inline std::unique_ptr<app::ScriptHost> MakeHeadlessGame(const std::filesystem::path& data, const std::string& scene,
                                                         std::string& error) {
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  app::Options o;
  o.headless = true;
  o.dataDir = data.string();
  o.freshData = true;
  o.echoLog = false;
  o.scene = scene;
  std::string content;
  app::Project project;
  if (!app::PrepareContent(o, content, project, error)) return nullptr;
  return std::make_unique<app::ScriptHost>(o, project, content);
}

// Plays a loaded script; false with what failed in `error`.
inline bool PlayScript(app::PlayerScript& player, app::ScriptHost& host, std::string& error) {
  std::ostringstream err;
  if (player.Run(host, err) == 0) return true;
  error = err.str();
  return false;
}

}  // namespace rsbench
