#pragma once
// Line-based player scripts that drive the game on a virtual clock: one command a line,
// # comments.
// The commands are the rows of PlayerScriptCommands; see docs/player-scripts.md.

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"

namespace app {

struct ScriptCommand;

// Owns the running world; `restart` builds a new one over the same data folder.
class ScriptHost {
 public:
  ScriptHost(Options options, Project project, std::string contentDir);
  ~ScriptHost();
  bool Start(std::string& error);
  // Runs on every world this host makes (the first and each restart's), before its
  // first scene loads: the window shows it, for one.
  void OnNewWorld(std::function<void(engine::World&)> fn) { onNewWorld_ = std::move(fn); }
  bool Restart(std::string& error);
  engine::World& world() { return *world_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  Project project_;
  std::string contentDir_;
  std::unique_ptr<engine::World> world_;
  std::function<void(engine::World&)> onNewWorld_;
};

class PlayerScript {
 public:
  struct Command {
    int line = 0;
    std::string name;               // the row's name: "wait", "expect text"
    std::vector<std::string> args;  // the words after the name
    const ScriptCommand* row = nullptr;
  };

  // Reads and checks the whole script: an unknown command or an argument that does not
  // fit its command is an error before anything runs.
  bool Load(const std::string& file, std::string& error);
  bool Parse(const std::string& file, const std::string& text, std::string& error);
  // Runs the commands; 0 when every expectation held, 1 at the first that did not.
  int Run(ScriptHost& host, std::ostream& err);
  const std::vector<Command>& commands() const { return commands_; }
  // The scene the script starts on, from its header line `start-scene PATH` (empty: the
  // project's first scene); `--scene` on the command line wins over it.
  const std::string& startScene() const { return startScene_; }
  // The options to play the script with: its start scene unless the command line gave one.
  Options WithStartScene(const Options& options) const;

 private:
  std::string file_;
  std::string startScene_;
  std::vector<Command> commands_;
};

}  // namespace app
