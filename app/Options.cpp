#include "app/Options.h"

#include <charconv>

namespace app {

static bool ParseNumber(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  size_t i = 0;
  if (i < args.size() && (args[i] == "play" || args[i] == "check")) {
    o.command = args[i] == "play" ? Options::Command::Play : Options::Command::Check;
    ++i;
  }
  const bool check = o.command == Options::Command::Check;
  auto value = [&](const std::string& flag, std::string& out) {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      o.command = check ? Options::Command::Check : Options::Command::Play;
      Options help = o;
      help.command = Options::Command::Help;
      help.script = check ? "check" : "play";
      return help;
    } else if (a == "--content") {
      if (!value(a, o.contentDir)) return std::nullopt;
    } else if (check) {
      error = "unknown option for check: " + a;
      return std::nullopt;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data") {
      if (!value(a, o.dataDir)) return std::nullopt;
    } else if (a == "--scene") {
      if (!value(a, o.scene)) return std::nullopt;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(a, v)) return std::nullopt;
      if (!ParseNumber(v, s) || s < 0) {
        error = "--seconds takes a non-negative number, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--seed") {
      double s = 0;
      if (!value(a, v)) return std::nullopt;
      if (!ParseNumber(v, s) || s < 0 || s > 4294967295.0 || s != static_cast<double>(static_cast<unsigned long>(s))) {
        error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned>(s);
    } else if (a == "--dev-log") {
      o.devLog = true;
    } else if (a == "--fresh-data") {
      o.freshData = true;
    } else if (a == "--script") {
      if (!value(a, o.script)) return std::nullopt;
    } else if (a == "--screenshots") {
      if (!value(a, o.screenshotsDir)) return std::nullopt;
    } else if (a == "--log-file") {
      if (!value(a, o.logFile)) return std::nullopt;
    } else {
      error = (a.rfind("-", 0) == 0 ? "unknown option: " : "unexpected argument: ") + a;
      return std::nullopt;
    }
  }
  if (!o.script.empty() && !o.headless) {
    error = "--script runs headless only; add --headless";
    return std::nullopt;
  }
  return o;
}

std::string UsageText(Options::Command command) {
  if (command == Options::Command::Check)
    return "usage: riddlestage check [--content DIR]\n"
           "  Loads every scene, template and data asset and checks every reference and\n"
           "  callback binding. Prints OK (exit 0) or every error as file: /json/pointer: message (exit 1).\n";
  return "usage: riddlestage [play] [--headless] [--content DIR] [--data DIR] [--scene PATH]\n"
         "                   [--seconds S] [--dev-log] [--seed N] [--script FILE.play]\n"
         "                   [--screenshots DIR] [--log-file FILE] [--fresh-data]\n"
         "       riddlestage check [--content DIR]\n"
         "  --headless       no window: a virtual clock steps 1/60 s per frame as fast as possible\n"
         "  --content DIR    the content folder (default: the shipped content)\n"
         "  --data DIR       where progress is stored (default: the per-user data folder)\n"
         "  --scene PATH     first scene, relative to the content folder\n"
         "  --seconds S      stop after S seconds of game frames (headless default: 10)\n"
         "  --dev-log        print the game's development log\n"
         "  --seed N         seed of the shared random generator\n"
         "  --script FILE    run a player script (headless); see docs/player-scripts.md\n"
         "  --screenshots D  where the script's screenshots go\n"
         "  --log-file FILE  also write the debug log to FILE\n"
         "  --fresh-data     start from an empty settings store\n";
}

}  // namespace app
