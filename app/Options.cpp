/*
 * Reads the command line into Options and writes the usage text from the same two tables. Commands
 * lists the commands, and OptionRows lists each flag with the commands that take it, its help and
 * a function that checks and stores its value. ParseOptions takes an optional leading command,
 * runs the matching row for each flag, and lets CheckTogether compare options once all are known.
 * Because UsageText walks the same rows, a new flag needs one row to be both parsed and
 * documented. A refusal returns nothing and leaves the reason in `error`.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "app/Screenshot.h"
#include "engine/json/FloatText.h"
#include "engine/services/AdSimulatorConfig.h"

namespace app {

namespace {

using Command = Options::Command;

constexpr int kMaxScreenSide = 16384;  // the largest picture the renderer draws

// "1080x2340"
bool ParseScreen(const std::string& text, Options::ScreenSize& out) {
  // Splits at the first x, so "1080x2340" gives 1080 and 2340. In "1080x2340x1" the second part is
  // "2340x1", which is refused because the number does not reach its end.
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  double w = 0, h = 0;
  auto whole = [](const std::string& t, double& v) {
    const char* b = t.data();
    auto r = engine::text::ReadFloat(b, b + t.size(), v);
    // The range is tested before the cast, since casting a double that int cannot hold is
    // undefined. NaN fails v >= 1, and 1080.5 fails the comparison with its whole part.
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
    // The first three numbers end at a comma and the fourth at the end of the text, so a fifth
    // number leaves characters unread and is refused.
    const size_t comma = i < 3 ? text.find(',', start) : text.size();
    if (comma == std::string::npos) return false;
    const char* b = text.data() + start;
    const char* e = text.data() + comma;
    auto r = engine::text::ReadFloat(b, e, v[i]);
    // Written as !(v >= 0) so that NaN is refused along with negative numbers.
    if (r.ec != std::errc() || r.ptr != e || !(v[i] >= 0) || v[i] > kMaxScreenSide) return false;
    start = comma + 1;
  }
  // The corner may be at 0, but an area without width or height is no area.
  if (v[2] <= 0 || v[3] <= 0) return false;
  out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
  return true;
}

// The number must fill the whole text and be finite, so "5s" and an infinity fail. Callers read
// into a local and store it only after true.
bool ParseNumber(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = engine::text::ReadFloat(b, e, out);
  return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// `name` is the word matched as the first argument. `help` may hold line breaks, which UsageText
// indents.
struct CommandRow {
  const char* name;
  Command command;
  const char* help;
};

// Built on first use and kept for the life of the process. The order here is the order in the
// usage.
const std::vector<CommandRow>& Commands() {
  static const std::vector<CommandRow> rows = {
      {"play", Command::Play, "start the first scene of the content (the default)"},
      {"check", Command::Check,
       "load every scene, template and data asset and check every reference and callback binding;\n"
       "prints OK (exit 0) or every error as file: /json/pointer: message (exit 1)"},
      {"events", Command::Events,
       "print the analytics events kept in the data folder's outbox (events.db), oldest first,\n"
       "one JSON object a line: {\"id\", \"at\", \"name\", \"params\"}"},
  };
  return rows;
}

// One flag. `commands` decides both where the flag is accepted and whose usage lists it. For a
// switch, `set` is called with an empty value.
struct OptionRow {
  const char* flag;
  const char* value;  // the value's name in the usage, or null for a switch
  std::vector<Command> commands;
  const char* help;
  // Stores the value; false with the reason when it does not fit.
  std::function<bool(Options&, const std::string& value, std::string& error)> set;
};

// Returns true so that a row taking any text can store it and report success in one expression.
bool Store(std::string& field, const std::string& v) {
  field = v;
  return true;
}

// ParseOptions keeps a pointer to a row while it reads the value, which is sound because the
// vector is static and const. Each setter writes to the Options only once its value has passed,
// and a repeated flag overwrites the earlier value.
const std::vector<OptionRow>& OptionRows() {
  static const std::vector<OptionRow> rows = {
      {"--headless",
       nullptr,
       {Command::Play},
       "no window: a virtual clock steps 1/60 s per frame as fast as possible",
       [](Options& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
       }},
      {"--content",
       "DIR",
       {Command::Play, Command::Check},
       "the content folder (default: the shipped content)",
       [](Options& o, const std::string& v, std::string&) { return Store(o.contentDir, v); }},
      {"--data",
       "DIR",
       {Command::Play, Command::Events},
       "where progress is stored (default: the per-user data folder)",
       [](Options& o, const std::string& v, std::string&) { return Store(o.dataDir, v); }},
      {"--scene",
       "PATH",
       {Command::Play},
       "first scene, relative to the content folder",
       [](Options& o, const std::string& v, std::string&) { return Store(o.scene, v); }},
      {"--seconds",
       "S",
       {Command::Play},
       "stop after S seconds of game frames (headless default: 10)",
       [](Options& o, const std::string& v, std::string& error) {
         double s = 0;
         // 0 is allowed and is not the same as leaving the flag out: `seconds` then holds 0, and
         // the headless default of 10 does not apply.
         if (!ParseNumber(v, s) || s < 0 || s > kMaxRunSeconds) {
           error = "--seconds takes a non-negative number of seconds up to " +
                   std::to_string(static_cast<int>(kMaxRunSeconds)) + ", not \"" + v + "\"";
           return false;
         }
         o.seconds = s;
         return true;
       }},
      {"--dev-log",
       nullptr,
       {Command::Play},
       "print the game's development log",
       [](Options& o, const std::string&, std::string&) {
         o.devLog = true;
         return true;
       }},
      {"--seed",
       "N",
       {Command::Play},
       "seed of the shared random generator",
       [](Options& o, const std::string& v, std::string& error) {
         unsigned s = 0;
         // from_chars takes no sign for an unsigned number and reports overflow, so "-1", "+5" and
         // "4294967296" are all refused. The end check refuses "12a", where reading stops at the
         // a.
         auto r = std::from_chars(v.data(), v.data() + v.size(), s);
         if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
           error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
           return false;
         }
         o.seed = s;
         return true;
       }},
      {"--script",
       "FILE",
       {Command::Play},
       "run a player script (in the window too); see docs/player-scripts.md",
       [](Options& o, const std::string& v, std::string&) { return Store(o.script, v); }},
      {"--screenshots",
       "DIR",
       {Command::Play},
       "where the script's screenshots go",
       [](Options& o, const std::string& v, std::string&) { return Store(o.screenshotsDir, v); }},
      {"--log-file",
       "FILE",
       {Command::Play},
       "also write the debug log to FILE",
       [](Options& o, const std::string& v, std::string&) { return Store(o.logFile, v); }},
      {"--fresh-data",
       nullptr,
       {Command::Play},
       "start from an empty data folder (settings, events, permissions)",
       [](Options& o, const std::string&, std::string&) {
         o.freshData = true;
         return true;
       }},
      {"--screen",
       "WxH",
       {Command::Play},
       "the screen in pixels, to preview a phone or tablet (1080x2340)",
       [](Options& o, const std::string& v, std::string& error) {
         Options::ScreenSize size;
         if (!ParseScreen(v, size)) {
           error = "--screen takes WIDTHxHEIGHT in whole pixels (1080x2340), not \"" + v + "\"";
           return false;
         }
         o.screen = size;
         return true;
       }},
      {"--dpi",
       "N",
       {Command::Play},
       "the screen's dots per inch (a tablet from 7 inches across)",
       [](Options& o, const std::string& v, std::string& error) {
         double d = 0;
         if (!ParseNumber(v, d) || !(d > 0) || d > 10000) {
           error = "--dpi takes a positive number of dots per inch, not \"" + v + "\"";
           return false;
         }
         o.dpi = static_cast<float>(d);
         return true;
       }},
      {"--safe-area",
       "X,Y,W,H",
       {Command::Play},
       "the part of the screen no notch covers, pixels from the lower left",
       [](Options& o, const std::string& v, std::string& error) {
         Options::SafeArea area;
         // Only the form is checked here. Whether the area fits depends on --screen, which may
         // come later on the line.
         if (!ParseSafeArea(v, area)) {
           error =
               "--safe-area takes X,Y,WIDTH,HEIGHT in pixels from the lower left (0,0,1080,2250), not \"" + v + "\"";
           return false;
         }
         o.safeArea = area;
         return true;
       }},
      {"--ads",
       "SETTINGS",
       {Command::Play},
       "the built-in ad simulator: fill=F,latency=S,fail=F,revenue=R,seed=N (rates 0..1, seconds, USD)",
       [](Options& o, const std::string& v, std::string& error) {
         // The settings are tried on a throwaway config so that a mistake is reported as a command
         // line error. What is kept is the text itself, which BackendsFor passes on.
         engine::AdSimulatorConfig probe;
         if (!probe.ApplyOptions(v, error)) return false;
         o.ads = v;
         return true;
       }},
      {"--narrate",
       nullptr,
       {Command::Play},
       "say what happens (scene, level, answer, popup), a line each",
       [](Options& o, const std::string&, std::string&) {
         o.narrate = true;
         return true;
       }},
      {"--offline",
       nullptr,
       {Command::Play},
       "the device reports no network",
       [](Options& o, const std::string&, std::string&) {
         o.offline = true;
         return true;
       }},
      {"--watch",
       nullptr,
       {Command::Play},
       "check changed content files as the game runs and rebuild what they show (scripts: `watch`)",
       [](Options& o, const std::string&, std::string&) {
         o.watch = true;
         return true;
       }},
      {"--first-present",
       nullptr,
       {Command::Play},
       "say \"first present WxH\" on stdout when the window shows its first frame (--seconds 0 closes there)",
       [](Options& o, const std::string&, std::string&) {
         o.firstPresent = true;
         return true;
       }},
      {"--name",
       "NAME",
       {Command::Events},
       "only events of this name",
       [](Options& o, const std::string& v, std::string&) { return Store(o.eventName, v); }},
  };
  return rows;
}

bool Takes(const OptionRow& row, Command c) {
  for (Command x : row.commands)
    if (x == c) return true;
  return false;
}

// Help has no row, so it would get the fallback name.
const char* NameOf(Command c) {
  for (const CommandRow& row : Commands())
    if (row.command == c) return row.name;
  return "play";
}

// The options after the command must agree with each other.
bool CheckTogether(const Options& o, std::string& error) {
  // Possible here only when both flags are given. With --safe-area alone the size comes from the
  // project, so SafeAreaFitsStartScreen makes the test once that is loaded.
  if (o.screen && o.safeArea &&
      !SafeAreaFits(*o.safeArea, static_cast<float>(o.screen->width), static_cast<float>(o.screen->height), error))
    return false;
  if (o.firstPresent && o.headless) {
    error = "--first-present needs the window: nothing is shown with --headless";
    return false;
  }
  // ScreenshotFits leaves its reason in `error`, and the next line puts the two flags in front of
  // it. Refusing here spares a whole script run before the first picture fails.
  if (o.screen && !o.screenshotsDir.empty() && !ScreenshotFits(o.screen->width, o.screen->height, error)) {
    error = "--screen with --screenshots: " + error;
    return false;
  }
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  size_t i = 0;
  // A command counts only as the first word: "check --content DIR" selects check, while in
  // "--headless check" the second word is an unexpected argument.
  if (i < args.size())
    for (const CommandRow& row : Commands())
      if (args[i] == row.name) {
        o.command = row.command;
        ++i;
        break;
      }
  const Command command = o.command;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Returns at once, so later words are not read and CheckTogether is not run; a mistake
      // before --help is still reported. "events --help" gives helpFor Events.
      Options help = o;
      help.command = Command::Help;
      help.helpFor = command;
      return help;
    }
    const OptionRow* row = nullptr;
    for (const OptionRow& r : OptionRows())
      if (a == r.flag) row = &r;
    if (!row) {
      // A leading dash decides the wording: "--foo" is an unknown option, "foo" an unexpected
      // argument.
      error = (a.rfind("-", 0) == 0 ? "unknown option: " : "unexpected argument: ") + a;
      return std::nullopt;
    }
    // The flag exists but belongs to another command, as in "check --headless".
    if (!Takes(*row, command)) {
      error = std::string("unknown option for ") + NameOf(command) + ": " + a;
      return std::nullopt;
    }
    std::string value;
    if (row->value) {
      // A next word starting with two dashes is taken for a flag, not a value, so "--data
      // --headless" is reported as a missing value. One dash passes, which lets "--seconds -1"
      // reach its own message about the range.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        error = a + " needs a value";
        return std::nullopt;
      }
      // Steps over the value so that the loop does not read it as a flag.
      value = args[++i];
    }
    if (!row->set(o, value, error)) return std::nullopt;
  }
  if (!CheckTogether(o, error)) return std::nullopt;
  return o;
}

// Tests only the far edges; ParseSafeArea has already refused negative numbers. Touching the edge
// is allowed: on 1080x2340, 0,0,1080,2340 fits, while 0,100,1080,2250 ends at 2350 and does not.
bool SafeAreaFits(const Options::SafeArea& a, float width, float height, std::string& error) {
  if (a.x + a.width <= width && a.y + a.height <= height) return true;
  // to_string writes six decimals, which are trimmed for the message: 1080.000000 becomes "1080."
  // and then "1080", and 12.500000 becomes "12.5".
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

// Prints the synopsis, the command's help and then its options. Play, the default command, also
// lists the synopses of the others.
std::string UsageText(Command command) {
  std::string out;
  const auto line = [&](Command c) {
    std::string l = std::string("riddlestage ") + (c == Command::Play ? "[play]" : NameOf(c));
    std::string wrapped;
    // The 7 is the width of "usage: ", or of the spaces in its place on the later lines. For
    // "riddlestage check", 17 characters, the options start at column 24.
    const std::string indent(l.size() + 7, ' ');
    size_t width = 7 + l.size();
    for (const OptionRow& r : OptionRows()) {
      if (!Takes(r, c)) continue;
      const std::string item = std::string(" [") + r.flag + (r.value ? std::string(" ") + r.value : "") + "]";
      // Breaks before an item that would pass 90 columns. Items begin with a space, so the new
      // line gets one space less than the indent and its brackets still line up with those above.
      if (width + item.size() > 90) {
        l += "\n" + indent.substr(0, indent.size() - 1);
        width = indent.size() - 1;
      }
      l += item;
      width += item.size();
    }
    return l;
  };
  out += "usage: " + line(command) + "\n";
  if (command == Command::Play)
    for (const CommandRow& row : Commands())
      if (row.command != Command::Play) out += "       " + line(row.command) + "\n";
  // Added by hand, because skeleton is run by Main before parsing and has no row in Commands.
  if (command == Command::Play) out += "       riddlestage skeleton FILE\n";
  for (const CommandRow& row : Commands())
    if (row.command == command) {
      std::string help = row.help;
      // Each line break grows into three characters, and p moves past all three; otherwise the
      // search would find the same break again without end.
      for (size_t p = 0; (p = help.find('\n', p)) != std::string::npos; p += 3) help.replace(p, 1, "\n  ");
      out += "  " + help + "\n";
    }
  for (const OptionRow& r : OptionRows()) {
    if (!Takes(r, command)) continue;
    std::string left = std::string("  ") + r.flag + (r.value ? std::string(" ") + r.value : "");
    // Pads to 22 columns so that the help texts line up: "  --dpi N" is 9 characters and gains 13
    // spaces. A longer left side is kept whole, as resize would cut it.
    if (left.size() < 22) left.resize(22, ' ');
    out += left + " " + r.help + "\n";
  }
  return out;
}

}  // namespace app
