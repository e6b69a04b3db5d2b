#pragma once
// The analytics backend: every event goes into an outbox table in an SQLite file in the
// data folder, events(id, at, name, params) with the parameters as a JSON object in the
// order they were given, and one line to the debug log. Nothing leaves the machine.
//
// A file that cannot be opened or written is reported once; from then on events only
// reach the debug log. Nothing throws.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DebugLog;
class DiskFlusher;

class OutboxAnalytics : public Analytics {
 public:
  using Report = std::function<void(const std::string&)>;
  // UTC wall-clock time as ISO 8601 text with milliseconds ("2026-12-23T14:39:16.123Z").
  using WallClock = std::function<std::string()>;

  struct Row {
    long long id = 0;
    std::string at;
    std::string name;
    std::string params;  // JSON object text
  };

  // `log` may be null (no debug line); `clock` empty means the system clock.
  static std::unique_ptr<OutboxAnalytics> Open(const std::filesystem::path& file, DebugLog* log, Report report,
                                               WallClock clock = {});
  ~OutboxAnalytics() override;
  OutboxAnalytics(const OutboxAnalytics&) = delete;
  OutboxAnalytics& operator=(const OutboxAnalytics&) = delete;

  void LogEvent(const std::string& name, const std::vector<Param>& params = {}) override;
  // False once events are no longer kept in the file.
  bool IsPersistent() const { return db_ != nullptr; }

  // Every event in the file, oldest first; only those named `name` when it is set. A
  // missing file holds no events. False with a message naming the file when it cannot
  // be read as an outbox.
  static bool Read(const std::filesystem::path& file, const std::string* name, std::vector<Row>& out,
                   std::string& error);
  // {"name": value, ...} in the given order.
  static std::string ParamsJson(const std::vector<Param>& params);
  static void AppendParamsJson(std::string& out, const std::vector<Param>& params);
  // One JSON line: {"id":..,"at":"..","name":"..","params":{..}}.
  static std::string RowJson(const Row& row);
  static std::string UtcNow();
  static void WriteUtcNow(std::string& out);

 private:
  OutboxAnalytics(std::filesystem::path file, DebugLog* log, Report report, WallClock clock);
  // Opens the file and makes the outbox in it; false with `foreign` set, and nothing
  // written, when the file turns out to be another program's database.
  bool Attach(std::string& error, bool& foreign);
  void Close();
  void GiveUp(const std::string& why);

  std::filesystem::path file_;
  DebugLog* log_;
  Report report_;
  WallClock clock_;  // empty: the system clock
  // An event's texts, built in buffers kept for their room.
  std::string line_;
  std::string at_;
  std::string json_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::unique_ptr<DiskFlusher> maker_;  // puts a file just made on the disk
};

}  // namespace engine
