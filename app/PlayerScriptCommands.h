#pragma once
// The commands of player scripts, one row each: name, arguments, help and handler. A
// script is checked against these rows before anything runs; docs/player-scripts.md
// lists the same rows. A new command is one row in PlayerScriptCommands.cpp.

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace app {

class ScriptHost;

// The longest stretch of game time one command may ask for.
inline constexpr double kMaxScriptSeconds = kMaxRunSeconds;

// What an argument must look like; checked when the script is read.
enum class ScriptArgKind {
  Text,      // anything
  Seconds,   // 0 to kMaxScriptSeconds
  Fraction,  // 0 to 1
  Flag,      // true or false
  Value,     // true, false or a whole number that fits an int
  Answer,    // N (1 = the first shown), right or wrong
  Count,     // a whole number from 0
};

struct ScriptArg {
  const char* name;  // as the help shows it: "S", "PATH"
  ScriptArgKind kind = ScriptArgKind::Text;
  bool optional = false;
};

struct ScriptCommand {
  using Handler = std::function<bool(ScriptHost& host, const std::vector<std::string>& args, std::string& failure)>;

  // One word, or a word and the first argument where a command has several forms
  // ("expect popup", "expect text").
  std::string name;
  std::vector<ScriptArg> args;
  std::string help;
  // Runs the command with its (checked) arguments; false with `failure` set when what
  // it expected did not hold.
  Handler run;
};

const std::vector<ScriptCommand>& ScriptCommands();
// The row that a line's words name; `nameWords` says how many of the words the name took.
const ScriptCommand* FindScriptCommand(const std::vector<std::string>& words, size_t& nameWords);
// "wait-until popup ID [S]"
std::string ScriptUsage(const ScriptCommand& command);
// Every form of the commands whose name starts with `word`, for a message.
std::string ScriptForms(const std::string& word);
// Empty when `text` fits the argument, else what it should be.
std::string CheckScriptArg(const ScriptArg& arg, const std::string& text);
// The value of a checked Seconds, Fraction or Answer argument.
double ScriptNumber(const std::string& text);

}  // namespace app
