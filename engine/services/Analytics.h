#pragma once
// The analytics SDK as the game sees it: log an event by name, with optional named
// parameters. A world's service (world.Get<Analytics>()).

#include <string>
#include <vector>

namespace engine {

class Analytics {
 public:
  struct Param {
    std::string name;
    std::string text;
    double number = 0;
    bool isNumber = false;
  };
  virtual ~Analytics() = default;
  virtual void LogEvent(const std::string& name, const std::vector<Param>& params = {}) = 0;

  // The event's debug-log line, "[analytics] NAME p=v ...", added to the end of `out`.
  static void AppendLogLine(std::string& out, const std::string& name, const std::vector<Param>& params);
};

}  // namespace engine
