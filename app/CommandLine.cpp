/*
 * Turns the process arguments into one command and its exit code. Main hands the words to
 * ParseOptions and passes the result to RunCheck, RunEvents or one of the two game runners. Status
 * 2 stands for a command line that could not be parsed, and 1 for a check or an event read that
 * failed.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <iostream>

#include "app/Boot.h"
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/SkeletonCommand.h"
#include "app/WindowRunner.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/TextFormat.h"
#include "engine/services/OutboxAnalytics.h"
#include "engine/store/DataFolder.h"

namespace app {

// Checks in a world with no scene loaded: the loader goes through the content itself, and the
// errors go to stdout as the command's result.
static int RunCheck(const Options& o) {
  // Project.json is checked with everything else, so its errors are listed with the rest.
  auto world = MakeWorld(ResolveContentDir(o.contentDir), Project{}, o.seed, nullptr);
  engine::ContentErrors errors;
  world->Get<engine::ContentLoader>().CheckAll(errors);
  if (errors.empty()) {
    std::cout << "OK\n";
    return 0;
  }
  // Content text reaches the terminal only as visible characters.
  for (auto& e : errors) std::cout << engine::text::Printable(e.ToString()) << "\n";
  return 1;
}

// Falls back to the same default folder as BackendsFor, so it reads the outbox a game run with the
// same --data writes. An empty --name passes null, the same as leaving it out.
static int RunEvents(const Options& o) {
  const std::filesystem::path data = o.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(o.dataDir);
  std::vector<engine::OutboxAnalytics::Row> rows;
  std::string error;
  if (!engine::OutboxAnalytics::Read(data / kEventsFile, o.eventName.empty() ? nullptr : &o.eventName, rows, error)) {
    std::cerr << "riddlestage: " << error << "\n";
    return 1;
  }
  for (const auto& row : rows) std::cout << engine::OutboxAnalytics::RowJson(row) << "\n";
  return 0;
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Handled before ParseOptions, whose command table has no row for it; the words after it go
  // through untouched.
  if (!args.empty() && args[0] == "skeleton")
    return RunSkeletonCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::cerr << "riddlestage: " << error << "\n" << UsageText(Options::Command::Play);
    return 2;
  }
  switch (options->command) {
    case Options::Command::Help:
      std::cout << UsageText(options->helpFor);
      return 0;
    case Options::Command::Check:
      return RunCheck(*options);
    case Options::Command::Events:
      return RunEvents(*options);
    case Options::Command::Play:
      break;
  }
  return options->headless ? RunHeadless(*options) : RunWindow(*options);
}

}  // namespace app
