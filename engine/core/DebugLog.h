#pragma once
// The one debug log sink: stdout (optional), a file (optional), and the lines kept in
// memory so tests and player scripts can look for them.
//
// The kept lines live in one text buffer and one line table, both made at the first
// line (or taken over from a log that ended) and never grown: writing a line allocates
// nothing. When either is full the older half of the lines is dropped, as a long run
// keeps only its recent past.

#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DebugLog {
 public:
  enum class Level { Info, Warning, Error };

  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // At most this many lines and this much text are kept.
  static constexpr size_t kMaxLines = 100000;
  static constexpr size_t kMaxText = size_t{4} << 20;

  void Log(std::string_view line) { Write(Level::Info, line); }
  void LogWarning(std::string_view line) { Write(Level::Warning, line); }
  void LogError(std::string_view line) { Write(Level::Error, line); }
  void Write(Level level, std::string_view line);

  void SetEcho(bool toStdout) { echo_ = toStdout; }
  bool OpenFile(const std::string& path);

  // A kept line; its text stays valid until a later line is written or the log cleared.
  struct Line {
    Level level;
    std::string_view text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  void Clear();

 private:
  // Drops the older lines until `bytes` more text fit, at least half of them.
  void MakeRoom(size_t bytes);

  bool echo_ = false;
  std::ofstream file_;
  std::vector<Line> lines_;
  std::unique_ptr<char[]> text_;
  size_t textUsed_ = 0;
};

}  // namespace engine
