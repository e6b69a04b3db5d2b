#pragma once
// The one debug log sink: stdout (optional), a file (optional), and the lines kept in
// memory so tests and player scripts can look for them.

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DebugLog {
 public:
  enum class Level { Info, Warning, Error };

  void Log(std::string_view line) { Write(Level::Info, line); }
  void LogWarning(std::string_view line) { Write(Level::Warning, line); }
  void LogError(std::string_view line) { Write(Level::Error, line); }
  void Write(Level level, std::string_view line);

  void SetEcho(bool toStdout) { echo_ = toStdout; }
  bool OpenFile(const std::string& path);

  struct Line {
    Level level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  bool echo_ = false;
  std::ofstream file_;
  std::vector<Line> lines_;
};

}  // namespace engine
