/*
 * Turns a script's text into checked commands and plays them against a world that the host builds.
 * Load reads the file and hands it to Parse, which splits a line into words, finds their row in
 * the command table and stores it with the arguments; Run then calls the rows' functions in script
 * order. Checking the whole text first means a mistyped last line is reported before a frame has
 * run. The host keeps options, project and world together so that a command can replace the world
 * in mid-script.
 */
#include "app/PlayerScript.h"

#include <filesystem>
#include <sstream>

#include "app/PlayerScriptCommands.h"
#include "engine/core/FileBytes.h"
#include "engine/core/TextFormat.h"
#include "engine/core/World.h"

namespace app {

namespace {

// A quote or # is special just where a word begins: `a"b c"` gives the two words `a"b` and `c"`.
// `""` gives an empty word, which still counts as an argument. The carriage return is a separator
// so that files with Windows line ends read the same.
bool SplitLine(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    std::string tok;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as it is: `\"` is a quote inside the text, and
        // `\n` is a plain n, not a line break.
        if (line[i] == '\\' && i + 1 < line.size()) {
          tok += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        tok += line[i++];
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') tok += line[i++];
    }
    out.push_back(tok);
  }
  return true;
}

// Why the words do not make a command, or empty.
std::string CheckCommand(const std::vector<std::string>& words, PlayerScript::Command& c) {
  size_t nameWords = 0;
  const ScriptCommand* row = FindScriptCommand(words, nameWords);
  if (!row) {
    // `expect foo` matches no row, but `expect` begins several, so the message lists those forms
    // instead of calling the word unknown.
    const std::string forms = ScriptForms(words[0]);
    if (!forms.empty()) return words[0] + " takes: " + forms;
    return "unknown command \"" + words[0] + "\"";
  }
  c.row = row;
  c.name = row->name;
  c.args.assign(words.begin() + static_cast<std::ptrdiff_t>(nameWords), words.end());
  size_t least = 0;
  for (const ScriptArg& a : row->args)
    if (!a.optional) ++least;
  if (c.args.size() < least || c.args.size() > row->args.size()) {
    const std::string most = least == row->args.size() ? "" : " to " + std::to_string(row->args.size());
    return "\"" + row->name + "\" takes " + std::to_string(least) + most +
           (row->args.size() == 1 ? " argument" : " arguments") + " (" + ScriptUsage(*row) + "), found " +
           std::to_string(c.args.size());
  }
  for (size_t i = 0; i < c.args.size(); ++i)
    if (std::string want = CheckScriptArg(row->args[i], c.args[i]); !want.empty())
      return "\"" + row->name + "\" takes " + want + " for " + row->args[i].name + ", found \"" + c.args[i] + "\"";
  return "";
}

}  // namespace

ScriptHost::ScriptHost(Options options, Project project, std::string contentDir)
    : options_(std::move(options)), project_(std::move(project)), contentDir_(std::move(contentDir)) {}
ScriptHost::~ScriptHost() = default;

bool ScriptHost::Start(std::string& error) {
  world_ = MakeGameWorld(contentDir_, project_, options_, false, std::make_unique<engine::VirtualClock>(), error);
  if (!world_) return false;
  // The hook has to run between making the world and starting the game, or it would miss the first
  // scene's load.
  if (onNewWorld_) onNewWorld_(*world_);
  return StartGame(*world_, options_, project_, error);
}

bool ScriptHost::Restart(std::string& error) {
  // The old world is gone before the new one opens the same data folder. References to it taken
  // earlier are dead from here on.
  world_.reset();
  options_.freshData = false;  // a restart keeps what was stored
  return Start(error);
}

bool PlayerScript::Load(const std::string& file, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status)) {
    error = file + ": is a folder, not a player script";
    return false;
  }
  std::string text;
  if (!std::filesystem::is_regular_file(status) || engine::ReadFileBytes(file, text) != engine::FileRead::Ok) {
    error = file + ": cannot read the script";
    return false;
  }
  return Parse(file, text, error);
}

Options PlayerScript::WithStartScene(const Options& options) const {
  Options o = options;
  if (o.scene.empty()) o.scene = startScene_;
  return o;
}

bool PlayerScript::Parse(const std::string& file, const std::string& text, std::string& error) {
  file_ = file;
  commands_.clear();
  startScene_.clear();
  std::stringstream ss(text);
  std::string line;
  int n = 0;
  while (std::getline(ss, line)) {
    // Blank and comment lines are counted too, so the number in a message is the line in the file.
    ++n;
    std::vector<std::string> words;
    std::string why;
    if (!SplitLine(line, words, why)) {
      error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    if (words.empty()) continue;
    if (words[0] == "start-scene") {
      // A header: where the script starts is known before the game does.
      if (!commands_.empty() || !startScene_.empty())
        why = "start-scene is a header: once, before the first command";
      else if (words.size() != 2)
        why = "start-scene takes one scene path (start-scene Scenes/Home.json)";
      else
        startScene_ = words[1];
      if (!why.empty()) {
        error = file + ":" + std::to_string(n) + ": " + why;
        return false;
      }
      continue;
    }
    Command c;
    c.line = n;
    if (why = CheckCommand(words, c); !why.empty()) {
      error = file + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

int PlayerScript::Run(ScriptHost& host, std::ostream& err) {
  for (const Command& c : commands_) {
    // Looked at before a command, so what follows `quit` is skipped and the result is still 0.
    if (host.world().quitRequested()) break;
    std::string failure;
    if (!c.row->run(host, c.args, failure)) {
      // What was found may quote content: each line of the failure is shown visible.
      std::string shown;
      for (size_t from = 0, nl = 0; nl != std::string::npos; from = nl + 1) {
        // Without a further line break `nl` is npos: substr then takes the rest and the loop ends
        // after this pass.
        nl = failure.find('\n', from);
        shown += (from ? "\n" : "") + engine::text::Printable(failure.substr(from, nl - from));
      }
      err << file_ << ":" << c.line << ": " << shown << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
