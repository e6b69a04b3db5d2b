#include "engine/services/OutboxAnalytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "engine/core/DebugLog.h"
#include "engine/json/Json.h"
#include "engine/services/JsonText.h"
#include "engine/store/DiskFlusher.h"
#include "engine/store/SqliteOpener.h"

namespace engine {

namespace {
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS events("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, at TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)";
constexpr const char* kInsert = "INSERT INTO events(at, name, params) VALUES(?1, ?2, ?3)";

std::string Quote(const std::filesystem::path& p) { return SqliteOpener::Quote(p); }
std::string Describe(sqlite3* db, int rc) { return SqliteOpener::Describe(db, rc); }

// The outbox's columns, in order, as the file declares them.
bool HasOutboxColumns(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  // A missing table yields no rows here rather than an error, so the comparison below fails for it
  // as well.
  if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('events') ORDER BY cid", -1, &st, nullptr) !=
      SQLITE_OK)
    return false;
  std::vector<std::string> cols;
  while (sqlite3_step(st) == SQLITE_ROW) cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return cols == std::vector<std::string>{"id", "at", "name", "params"};
}

constexpr const char* kForeign = "another program's database, not an analytics outbox";

// Whether the file holds nothing yet (a new file, or an empty one).
bool IsEmpty(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  bool empty = false;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    empty = sqlite3_column_int64(st, 0) == 0;
  sqlite3_finalize(st);
  return empty;
}

// Whether an open file holds anything besides an outbox. SQLite's result code, with
// `foreign` set only when the file could be read.
int HoldsForeignData(sqlite3* db, bool& foreign) {
  foreign = false;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(
      db, "SELECT total(name NOT IN ('events', 'sqlite_sequence')), count(*) FROM sqlite_master", -1, &st, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const long long others = sqlite3_column_int64(st, 0), objects = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    foreign = objects > 0 && (others > 0 || !HasOutboxColumns(db));
    return SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc;
}

// Whether the file is another program's database, looked at as a snapshot so that nothing
// of a file that is not ours changes. A file that cannot be read as a database is no
// verdict: opening it fails and says why.
bool IsForeign(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
  sqlite3* db = nullptr;
  std::string why;
  bool foreign = false;
  if (SqliteOpener{.uri = true, .waitForLocks = false}.Open(SqliteOpener::ImmutableUri(file), db, why, file) ==
      SQLITE_OK)
    HoldsForeignData(db, foreign);
  sqlite3_close(db);
  return foreign;
}

// SQLite returns a null pointer for a NULL column, which a std::string must not be built from. The
// pointer lasts only until the next step, hence the copy.
std::string Text(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return t ? reinterpret_cast<const char*>(t) : "";
}
}  // namespace

std::string OutboxAnalytics::UtcNow() {
  std::string out;
  WriteUtcNow(out);
  return out;
}

void OutboxAnalytics::WriteUtcNow(std::string& out) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[96];
  const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                              tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  out.assign(buf, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

OutboxAnalytics::OutboxAnalytics(std::filesystem::path file, DebugLog* log, Report report, WallClock clock)
    : file_(std::move(file)), log_(log), report_(std::move(report)), clock_(std::move(clock)) {}

std::unique_ptr<OutboxAnalytics> OutboxAnalytics::Open(const std::filesystem::path& file, DebugLog* log, Report report,
                                                       WallClock clock) {
  std::unique_ptr<OutboxAnalytics> a(new OutboxAnalytics(file, log, std::move(report), std::move(clock)));
  std::string error;
  // The snapshot misses what only the file's log holds; the real open looks again before
  // it writes anything.
  bool foreign = IsForeign(file);
  if (!foreign && !a->Attach(error, foreign) && !foreign) {
    a->GiveUp(error);
    return a;
  }
  if (!foreign) return a;
  a->Close();
  // As the settings store does: the file is kept, untouched, and a fresh outbox begins.
  std::filesystem::path aside;
  std::string moveError;
  if (!SqliteOpener::MoveAside(file, aside, moveError)) {
    a->GiveUp(std::string(kForeign) + "; it cannot be moved aside (" + moveError + ") and is left as it is");
    return a;
  }
  if (a->report_)
    a->report_(Quote(file) + " is " + kForeign + "; it was kept as " + Quote(aside) + " and a fresh outbox is started");
  if (!a->Attach(error, foreign)) a->GiveUp(foreign ? std::string(kForeign) : error);
  return a;
}

bool OutboxAnalytics::Attach(std::string& error, bool& foreign) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  int rc = SqliteOpener{.write = true}.Open(file_.string(), db_, error);
  if (rc != SQLITE_OK) return false;
  if (HoldsForeignData(db_, foreign) == SQLITE_OK && foreign) {
    error = kForeign;
    return false;
  }
  // An event may be lost to a power cut, but a send never stalls a frame on a disk flush.
  // A file that keeps no log still takes events. Nor does making a new file wait for the
  // disk: it is put there beside the game, as the settings store does.
  const bool made = IsEmpty(db_);
  std::string mode, why;
  SqliteOpener::UseWriteAheadLog(db_, made ? "OFF" : "NORMAL", mode, why);
  rc = sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && made) rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    error = Describe(db_, rc);
    return false;
  }
  if (made) {
    const std::vector<std::filesystem::path> paths = SqliteOpener::NewFileParts(file_);
    try {
      if (!maker_) maker_ = std::make_unique<DiskFlusher>(file_);
      maker_->RequestOnce(paths);
    } catch (...) {
      DiskFlusher::SyncNow(paths);  // no thread to spare: here, then
    }
  }
  if (!HasOutboxColumns(db_)) {
    error = "its events table is not an analytics outbox (id, at, name, params)";
    return false;
  }
  rc = sqlite3_prepare_v2(db_, kInsert, -1, &insert_, nullptr);
  if (rc != SQLITE_OK) {
    error = Describe(db_, rc);
    return false;
  }
  return true;
}

void OutboxAnalytics::Close() {
  if (insert_) sqlite3_finalize(insert_);
  if (db_) sqlite3_close(db_);
  insert_ = nullptr;
  db_ = nullptr;
}

void OutboxAnalytics::GiveUp(const std::string& why) {
  Close();
  if (report_) report_(Quote(file_) + ": analytics outbox unusable (" + why + "); events go to the debug log only");
}

OutboxAnalytics::~OutboxAnalytics() {
  if (insert_) sqlite3_finalize(insert_);
  if (db_) sqlite3_close(db_);
  maker_.reset();  // finishes putting a new file on the disk
}

std::string OutboxAnalytics::ParamsJson(const std::vector<Param>& params) {
  std::string out;
  AppendParamsJson(out, params);
  return out;
}

// A number 3 named "level" and a text "easy" named "mode" give {"level":3,"mode":"easy"}. No
// parameters give {}, and a repeated name is written twice.
void OutboxAnalytics::AppendParamsJson(std::string& out, const std::vector<Param>& params) {
  out += '{';
  for (size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    if (i) out += ',';
    jsontext::AppendQuoted(out, p.name);
    out += ':';
    if (p.isNumber)
      jsontext::AppendNumber(out, p.number);
    else
      jsontext::AppendQuoted(out, p.text);
  }
  out += '}';
}

std::string OutboxAnalytics::RowJson(const Row& row) {
  // The stored parameters are our own JSON; anything else is shown as the text it is.
  JsonDocument doc;
  std::string why;
  const bool object = doc.Parse(row.params, why) && doc.root().is_object();
  return "{\"id\":" + std::to_string(row.id) + ",\"at\":" + jsontext::Quote(row.at) +
         ",\"name\":" + jsontext::Quote(row.name) +
         ",\"params\":" + (object ? row.params : jsontext::Quote(row.params)) + "}";
}

// The log line is written before the file is touched, so an event that fails to store has still
// been logged.
void OutboxAnalytics::LogEvent(const std::string& name, const std::vector<Param>& params) {
  if (log_) {
    line_.clear();
    AppendLogLine(line_, name, params);
    log_->Log(line_);
  }
  if (!insert_) return;
  if (clock_)
    at_ = clock_();
  else
    WriteUtcNow(at_);
  json_.clear();
  AppendParamsJson(json_, params);
  // The texts stay put until the row is written, so SQLite need not copy them.
  sqlite3_reset(insert_);
  sqlite3_bind_text(insert_, 1, at_.c_str(), static_cast<int>(at_.size()), SQLITE_STATIC);
  sqlite3_bind_text(insert_, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_STATIC);
  sqlite3_bind_text(insert_, 3, json_.c_str(), static_cast<int>(json_.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(insert_);
  // Resetting keeps the bindings, which point at this call's texts, so all three must be bound
  // again before the next step. The step's own result is kept for the check below.
  sqlite3_reset(insert_);
  // One failed insert ends storage for the rest of this object's life. The message is built before
  // GiveUp closes the connection it describes.
  if (rc != SQLITE_DONE) GiveUp(Describe(db_, rc));
}

bool OutboxAnalytics::Read(const std::filesystem::path& file, const std::string* name, std::vector<Row>& out,
                           std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  sqlite3* db = nullptr;
  std::string why;
  int rc = SqliteOpener{}.Open(file.string(), db, why);
  if (rc != SQLITE_OK) {
    error = Quote(file) + ": " + why;
    return false;
  }
  sqlite3_stmt* st = nullptr;
  if (!HasOutboxColumns(db)) {
    // Also what a file that is not a database at all ends up as.
    int probe = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // SQLite looks at a file's contents only when a statement needs them, so the probe tells the
    // cases apart: it fails on a file that is no database, and succeeds on one that merely lacks
    // this table.
    error = Quote(file) + ": " +
            (probe == SQLITE_OK ? std::string("not an analytics outbox (no events table with id, at, name, params)")
                                : Describe(db, probe));
    sqlite3_close(db);
    return false;
  }
  const char* sql = name ? "SELECT id, at, name, params FROM events WHERE name = ?1 ORDER BY id"
                         : "SELECT id, at, name, params FROM events ORDER BY id";
  rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK && name)
    sqlite3_bind_text(st, 1, name->c_str(), static_cast<int>(name->size()), SQLITE_TRANSIENT);
  if (rc == SQLITE_OK) {
    // Rows are added after whatever the caller's vector holds, and those read before an error stay
    // there.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      out.push_back({sqlite3_column_int64(st, 0), Text(st, 1), Text(st, 2), Text(st, 3)});
    // Stepping ends with SQLITE_DONE on success, mapped here so that one check covers both
    // preparing and reading.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) error = Quote(file) + ": " + Describe(db, rc);
  if (st) sqlite3_finalize(st);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

}  // namespace engine
