#include "app/Options.h"

#include <charconv>

namespace app {

namespace {
constexpr int kMaxScreenSide = 16384;  // the largest picture the renderer draws

// "1080x2340"
bool ParseScreen(const std::string& text, Options::ScreenSize& out) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  double w = 0, h = 0;
  auto whole = [](const std::string& t, double& v) {
    const char* b = t.data();
    auto r = std::from_chars(b, b + t.size(), v);
    return r.ec == std::errc() && r.ptr == b + t.size() && v >= 1 && v <= kMaxScreenSide &&
           v == static_cast<double>(static_cast<int>(v));
  };
  if (!whole(text.substr(0, x), w) || !whole(text.substr(x + 1), h)) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// "X,Y,W,H"
bool ParseSafeArea(const std::string& text, Options::SafeArea& out) {
  double v[4] = {};
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return false;
    const char* b = text.data() + start;
    const char* e = text.data() + comma;
    auto r = std::from_chars(b, e, v[i]);
    if (r.ec != std::errc() || r.ptr != e || !(v[i] >= 0) || v[i] > kMaxScreenSide) return false;
    start = comma + 1;
  }
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}
}  // namespace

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
    } else if (a == "--screen") {
      Options::ScreenSize size;
      if (!value(a, v)) return std::nullopt;
      if (!ParseScreen(v, size)) {
        error = "--screen takes WIDTHxHEIGHT in whole pixels (1080x2340), not \"" + v + "\"";
        return std::nullopt;
      }
      o.screen = size;
    } else if (a == "--dpi") {
      double d = 0;
      if (!value(a, v)) return std::nullopt;
      if (!ParseNumber(v, d) || !(d > 0) || d > 10000) {
        error = "--dpi takes a positive number of dots per inch, not \"" + v + "\"";
        return std::nullopt;
      }
      o.dpi = static_cast<float>(d);
    } else if (a == "--safe-area") {
      Options::SafeArea area;
      if (!value(a, v)) return std::nullopt;
      if (!ParseSafeArea(v, area)) {
        error = "--safe-area takes X,Y,WIDTH,HEIGHT in pixels from the lower left (0,0,1080,2250), not \"" + v +
                "\"";
        return std::nullopt;
      }
      o.safeArea = area;
    } else {
      error = (a.rfind("-", 0) == 0 ? "unknown option: " : "unexpected argument: ") + a;
      return std::nullopt;
    }
  }
  if (o.screen && o.safeArea) {
    std::string why;
    if (!SafeAreaFits(*o.safeArea, static_cast<float>(o.screen->width), static_cast<float>(o.screen->height), why)) {
      error = why;
      return std::nullopt;
    }
  }
  return o;
}

bool SafeAreaFits(const Options::SafeArea& a, float width, float height, std::string& error) {
  if (a.x + a.width <= width && a.y + a.height <= height) return true;
  auto n = [](float f) {
    std::string t = std::to_string(f);
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  };
  error = "--safe-area " + n(a.x) + "," + n(a.y) + "," + n(a.width) + "," + n(a.height) + " reaches outside the " +
          n(width) + "x" + n(height) + " screen";
  return false;
}

std::string UsageText(Options::Command command) {
  if (command == Options::Command::Check)
    return "usage: riddlestage check [--content DIR]\n"
           "  Loads every scene, template and data asset and checks every reference and\n"
           "  callback binding. Prints OK (exit 0) or every error as file: /json/pointer: message (exit 1).\n";
  return "usage: riddlestage [play] [--headless] [--content DIR] [--data DIR] [--scene PATH]\n"
         "                   [--seconds S] [--dev-log] [--seed N] [--script FILE.play]\n"
         "                   [--screenshots DIR] [--log-file FILE] [--fresh-data]\n"
         "                   [--screen WxH] [--dpi N] [--safe-area X,Y,W,H]\n"
         "       riddlestage check [--content DIR]\n"
         "  --headless       no window: a virtual clock steps 1/60 s per frame as fast as possible\n"
         "  --content DIR    the content folder (default: the shipped content)\n"
         "  --data DIR       where progress is stored (default: the per-user data folder)\n"
         "  --scene PATH     first scene, relative to the content folder\n"
         "  --seconds S      stop after S seconds of game frames (headless default: 10)\n"
         "  --dev-log        print the game's development log\n"
         "  --seed N         seed of the shared random generator\n"
         "  --script FILE    run a player script (in the window too); see docs/player-scripts.md\n"
         "  --screenshots D  where the script's screenshots go\n"
         "  --log-file FILE  also write the debug log to FILE\n"
         "  --fresh-data     start from an empty settings store\n"
         "  --screen WxH     the screen in pixels, to preview a phone or tablet (1080x2340)\n"
         "  --dpi N          the screen's dots per inch (a tablet from 7 inches across)\n"
         "  --safe-area X,Y,W,H  the part of the screen no notch covers, pixels from the lower left\n";
}

}  // namespace app
