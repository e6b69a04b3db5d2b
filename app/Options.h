#pragma once
// The command line of riddlestage. Commands and options are rows of two tables in
// Options.cpp; the usage text is made from the same rows.

#include <optional>
#include <string>
#include <vector>

namespace app {

// The longest stretch of game time a run or one script command may ask for: a day.
inline constexpr double kMaxRunSeconds = 24 * 60 * 60;

struct Options {
  enum class Command { Play, Check, Events, Help } command = Command::Play;
  Command helpFor = Command::Play;  // with Help: the command whose usage to print
  bool headless = false;
  std::string contentDir;  // empty: the shipped content
  std::string dataDir;     // empty: the per-user data folder
  std::string scene;       // empty: the project's first scene
  std::optional<double> seconds;
  bool devLog = false;
  bool echoLog = true;  // the debug log on stdout (benchmarks keep it quiet)
  bool freshData = false;
  bool narrate = false;  // say what happens, a line each (the headless demo)
  unsigned seed = 5489u;
  std::string script;
  std::string screenshotsDir;
  std::string logFile;
  // The screen to play on (preview a phone or tablet shape): pixels, density, and the
  // safe area in pixels from the lower left. Unset: the window's or the project's.
  struct ScreenSize {
    int width = 0, height = 0;
  };
  struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
  };
  std::optional<ScreenSize> screen;
  std::optional<float> dpi;
  std::optional<SafeArea> safeArea;
  std::string ads;            // the ad simulator's settings (--ads key=value,...)
  bool offline = false;       // the device reports no network
  bool watch = false;         // changed content files are checked and taken in while the game runs
  bool firstPresent = false;  // say on stdout when the window shows its first frame
  std::string eventName;      // events: only events of this name
};

// Parses argv; on a bad command line returns nullopt with the message in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText(Options::Command command);
// False with the reason when the safe area reaches outside a screen of that size.
bool SafeAreaFits(const Options::SafeArea& area, float width, float height, std::string& error);

}  // namespace app
