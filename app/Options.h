#pragma once
// The command line of riddlestage.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  enum class Command { Play, Check, Help } command = Command::Play;
  bool headless = false;
  std::string contentDir;  // empty: the shipped content
  std::string dataDir;     // empty: the per-user data folder
  std::string scene;       // empty: the project's first scene
  std::optional<double> seconds;
  bool devLog = false;
  bool freshData = false;
  unsigned seed = 5489u;
  std::string script;
  std::string screenshotsDir;
  std::string logFile;
};

// Parses argv; on a bad command line returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText(Options::Command command);

}  // namespace app
