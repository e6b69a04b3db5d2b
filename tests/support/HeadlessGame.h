#pragma once
// The game as `riddlestage` starts it headless, from its command-line words or from its
// options: the content prepared and the host started. Null, with the reason, when it
// cannot start.

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PlayerScript.h"

inline std::unique_ptr<app::ScriptHost> StartHeadlessGame(const app::Options& options, std::string& error) {
  std::string content;
  app::Project project;
  if (!app::PrepareContent(options, content, project, error)) return nullptr;
  auto host = std::make_unique<app::ScriptHost>(options, project, content);
  if (!host->Start(error)) return nullptr;
  return host;
}

inline std::unique_ptr<app::ScriptHost> StartHeadlessGame(const std::vector<std::string>& args, std::string& error) {
  const auto options = app::ParseOptions(args, error);
  return options ? StartHeadlessGame(*options, error) : nullptr;
}
