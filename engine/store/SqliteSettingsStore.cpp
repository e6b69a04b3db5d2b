#include "engine/store/SqliteSettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/store/DataFolder.h"
#include "engine/store/DiskFlusher.h"
#include "engine/store/SqliteOpener.h"

namespace engine {
namespace {

// Compared against the stored schema text, so any change here needs a new
// schema version and a migration.
constexpr const char* kTable =
    "settings(key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK(kind IN (0, 1)), value NOT NULL) "
    "WITHOUT ROWID";
constexpr int kApplicationId = 0x52535354;  // "RSST"
constexpr int kSchemaVersion = 1;
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
// SQLite turns a NaN into NULL, so NaN is kept as this text.
constexpr const char* kNaNText = "NaN";

// A look into a file, read-only; a lock fails it at once rather than stalling the start.
constexpr SqliteOpener kPeek{.uri = true, .waitForLocks = false};

const char* const kMemoryOnly = "settings are kept in memory only and will be lost when the game closes";

std::string Quote(const std::filesystem::path& p) { return SqliteOpener::Quote(p); }
std::string Describe(sqlite3* db, int rc) { return SqliteOpener::Describe(db, rc); }

// Errors that say nothing about the file itself; the file is left alone.
bool IsTransient(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

struct OpenError {
  std::string message;
  bool transient = false;
  bool readOnly = false;  // the file or its folder cannot be written, which is no damage
  bool verdict = false;   // the file was read and is not a usable settings file
};

bool Exec(sqlite3* db, const char* sql, OpenError& error) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  error = {Describe(db, rc), IsTransient(rc)};
  return false;
}

// Runs a statement that yields one row and hands over its first column.
bool QueryOne(sqlite3* db, const char* sql, OpenError& error, const std::function<void(sqlite3_stmt*)>& read) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      read(stmt);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;  // no row: `read` never ran, the caller's default stands
    }
  }
  if (rc != SQLITE_OK) error = {Describe(db, rc), IsTransient(rc)};
  sqlite3_finalize(stmt);
  return rc == SQLITE_OK;
}

bool QueryInt(sqlite3* db, const char* sql, long long& out, OpenError& error) {
  return QueryOne(db, sql, error, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

bool QueryText(sqlite3* db, const char* sql, std::string& out, OpenError& error) {
  return QueryOne(db, sql, error, [&](sqlite3_stmt* s) {
    const unsigned char* text = sqlite3_column_text(s, 0);
    out = text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, 0)) : std::string();
  });
}

// Whether the file carries this game's settings table, or nothing at all yet.
bool CheckIdentity(sqlite3* db, bool& empty, OpenError& error) {
  long long objects = 0, appId = 0, version = 0;
  std::string sql;
  if (!QueryInt(db, "SELECT count(*) FROM sqlite_master", objects, error)) return false;
  empty = objects == 0;
  if (empty) return true;
  if (!QueryInt(db, "PRAGMA application_id", appId, error)) return false;
  if (!QueryInt(db, "PRAGMA user_version", version, error)) return false;
  if (!QueryText(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'settings'", sql, error))
    return false;
  if (appId != kApplicationId || sql != std::string("CREATE TABLE ") + kTable) {
    error = {"not a settings file of this game", false, false, true};
    return false;
  }
  if (version != kSchemaVersion) {
    error = {"unknown settings format version " + std::to_string(version), false, false, true};
    return false;
  }
  return true;
}

bool CheckPages(sqlite3* db, OpenError& error) {
  std::string check;
  if (!QueryText(db, "PRAGMA quick_check(1)", check, error)) return false;
  if (check == "ok") return true;
  error = {"damaged: " + check, false, false, true};
  return false;
}

// Looks at an existing file without changing a byte of it or of its journal
// files: a normal open would replay a journal it finds, and that must not
// happen to a file that turns out not to be ours. Page checks wait for the
// real open, because the main file alone may lag behind its log.
bool Inspect(const std::filesystem::path& file, OpenError& error) {
  sqlite3* db = nullptr;
  std::string why;
  const int rc = kPeek.Open(SqliteOpener::ImmutableUri(file), db, why, file);
  bool ok = rc == SQLITE_OK;
  if (!ok) {
    error = {why, IsTransient(rc)};
  } else {
    bool empty = false;
    ok = CheckIdentity(db, empty, error);
  }
  sqlite3_close(db);
  return ok;
}

bool CreateSchema(sqlite3* db, OpenError& error) {
  // Two copies of the game may both find the file empty; IF NOT EXISTS lets
  // the second one through, and the check that follows looks at the result.
  std::string sql = std::string("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS ") + kTable +
                    "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                    "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  if (Exec(db, sql.c_str(), error)) return true;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

// A commit is in the log, and survives a kill of the game, when it returns; with NORMAL
// SQLite does not also wait for the disk, which would stall the frame that saves. The
// file stays sound across a power loss either way. Batches are flushed to the disk
// beside the game (DiskFlusher), and `Sync` flushes everything. A new file is made with
// OFF (see OpenFile).
bool SetDurability(sqlite3* db, const char* synchronous, OpenError& error) {
  std::string mode, why;
  const int rc = SqliteOpener::UseWriteAheadLog(db, synchronous, mode, why);
  if (rc == SQLITE_OK) return true;
  error = {why, IsTransient(rc)};
  return false;
}

// Opens `file` and makes sure it is a usable settings file, creating the
// table in a new or empty one (`created`). Null with `error` set when it is not.
sqlite3* OpenFile(const std::filesystem::path& file, OpenError& error, bool& created) {
  created = false;
  std::error_code ec;
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  if (existed && !Inspect(file, error)) return nullptr;
  sqlite3* db = nullptr;
  std::string why;
  const int rc = SqliteOpener{.write = true, .extendedCodes = true}.Open(file.string(), db, why);
  if (rc != SQLITE_OK) {
    error = {why, IsTransient(rc)};
    return nullptr;
  }
  // Until the file passes, closing must not fold the log into it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  bool ok = true;
  if (SqliteOpener::IsReadOnly(db)) {
    error = {"the file is write-protected", false, true};
    ok = false;
  }
  bool empty = false;
  if (ok) ok = CheckIdentity(db, empty, error);
  if (ok && empty) {
    // Nothing is in a new file that a power cut could lose, so making it does not wait
    // for the disk (five flushes, before the first frame): the store's flusher puts it on
    // the disk beside the game, before any save it flushes (see Open).
    ok = SetDurability(db, "OFF", error) && CreateSchema(db, error) && CheckIdentity(db, empty, error);
    if (ok && empty) {
      error = {"the settings table was not created", false};
      ok = false;
    }
    if (ok) ok = CheckPages(db, error) && Exec(db, "PRAGMA synchronous = NORMAL", error);
    created = ok;
  } else if (ok) {
    // Pages first: switching the journal mode writes to the file.
    ok = CheckPages(db, error) && SetDurability(db, "NORMAL", error);
  }
  if (!ok) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return db;
}

// Why a store that exists cannot be written here (the file or its folder is
// write-protected, or on a read-only disk), or empty. SQLite needs to create its log
// files beside the file, so the folder counts too.
std::string WriteProtection(const std::filesystem::path& file) {
  const auto denied = [](const std::filesystem::path& p, int mode) {
    return access(p.c_str(), mode) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM);
  };
  if (denied(file, W_OK)) return "the file is write-protected";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  if (denied(folder, W_OK | X_OK)) return "its folder is write-protected";
  return "";
}

// Opens a store that must not be written, to read it. A plain read-only open sees the
// latest commits in the log; where SQLite cannot keep its shared-memory file beside a
// write-protected folder it falls back to reading the file as it is.
sqlite3* OpenToRead(const std::filesystem::path& file, OpenError& error) {
  std::string uri = SqliteOpener::ImmutableUri(file);
  const std::string immutable = "?immutable=1";
  uri.replace(uri.size() - immutable.size(), immutable.size(), "?mode=ro");
  for (const std::string& u : {uri, SqliteOpener::ImmutableUri(file)}) {
    sqlite3* db = nullptr;
    std::string why;
    const int rc = kPeek.Open(u, db, why, file);
    bool empty = false;
    if (rc == SQLITE_OK && CheckIdentity(db, empty, error) && CheckPages(db, error)) return db;
    if (rc != SQLITE_OK) error = {why, IsTransient(rc)};
    sqlite3_close(db);
    // Only a file that could not be read at all is worth the second way in.
    if (error.verdict) return nullptr;
  }
  return nullptr;
}

// Bytes a terminal would act on are shown as \xNN.
std::string Printable(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F || c == '\\') {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string QuoteKey(const std::string& key) { return "\"" + Printable(key) + "\""; }

std::string FloatText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// Only a hand-edited file holds a REAL no float can take; it reads as the
// other kind rather than as an overflowing conversion.
bool FitsFloat(double v) { return !std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max(); }

// A stored value as a message shows it: numbers as they are, text in single quotes.
std::string StoredText(sqlite3_stmt* stmt, int col) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
      return FloatText(sqlite3_column_double(stmt, col));
    case SQLITE_NULL:
      return "nothing";
    case SQLITE_BLOB:
      return std::to_string(sqlite3_column_bytes(stmt, col)) + " bytes of data";
    default: {
      const unsigned char* text = sqlite3_column_text(stmt, col);
      std::string shown(text ? reinterpret_cast<const char*>(text) : "",
                        std::min<std::size_t>(static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)), 64));
      return "'" + Printable(shown) + "'";
    }
  }
}

void ResetStatement(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

bool BindKey(sqlite3_stmt* stmt, const std::string& key) {
  // Bound as a blob so every byte of the key counts, embedded NULs included.
  return sqlite3_bind_blob64(stmt, 1, key.data(), key.size(), SQLITE_STATIC) == SQLITE_OK;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file, Report report)
    : file_(std::move(file)), report_(std::move(report)) {}

SqliteSettingsStore::~SqliteSettingsStore() { Close(); }

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& file, Report report) {
  try {
    std::unique_ptr<SqliteSettingsStore> store(new SqliteSettingsStore(file, std::move(report)));
    std::string folderError;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !EnsureFolder(folder, folderError)) {
      store->Tell("Settings file " + Quote(file) + " cannot be created (" + folderError + "); " + kMemoryOnly + ".");
      return store;
    }
    std::error_code ec;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
    if (existed) {
      if (std::string protection = WriteProtection(file); !protection.empty()) {
        store->ReadOnly(protection);
        return store;
      }
    }
    OpenError error;
    bool created = false;
    if (sqlite3* db = OpenFile(file, error, created)) {
      std::string attachError;
      if (!store->Attach(db, attachError))
        store->Tell("Settings file " + Quote(file) + " cannot be used (" + attachError + "); " + kMemoryOnly + ".");
      else if (created)
        store->FlushMaking();
      return store;
    }
    if (!existed) {
      store->Tell("Settings file " + Quote(file) + " cannot be created (" + error.message + "); " + kMemoryOnly + ".");
      return store;
    }
    if (error.readOnly) {
      store->ReadOnly(error.message);
      return store;
    }
    if (error.transient) {
      store->Tell("Settings file " + Quote(file) + " cannot be opened now (" + error.message +
                  "); it is left as it is and " + kMemoryOnly + ".");
      return store;
    }
    std::filesystem::path aside;
    std::string moveError;
    const std::string unusable = "Settings file " + Quote(file) + " is damaged or unreadable (" + error.message + ")";
    if (!SqliteOpener::MoveAside(file, aside, moveError)) {
      store->Tell(unusable + " and cannot be moved aside (" + moveError + "); it is left as it is and " + kMemoryOnly +
                  ".");
      return store;
    }
    OpenError freshError;
    sqlite3* fresh = OpenFile(file, freshError, created);
    std::string attachError;
    if (fresh && store->Attach(fresh, attachError)) {
      if (created) store->FlushMaking();
      store->Tell(unusable + "; it was kept as " + Quote(aside) + " and the game starts with fresh settings.");
    } else {
      store->Tell(unusable + "; it was kept as " + Quote(aside) + ", but a fresh file cannot be created either (" +
                  (fresh ? attachError : freshError.message) + "); " + kMemoryOnly + ".");
    }
    return store;
  } catch (...) {
    return nullptr;
  }
}

bool SqliteSettingsStore::Attach(sqlite3* db, std::string& error) {
  db_ = db;
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&get_, "SELECT kind, value FROM settings WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO settings(key, kind, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM settings WHERE key = ?1"},
  };
  for (const auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      error = Describe(db_, rc);
      Close();
      return false;
    }
  }
  return true;
}

void SqliteSettingsStore::Close() {
  flusher_.reset();  // finishes a flush it was asked for
  for (sqlite3_stmt** stmt : {&get_, &set_, &delete_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void SqliteSettingsStore::Tell(const std::string& message) {
  if (!report_) return;
  try {
    report_(message);
  } catch (...) {
    // A failing listener must not take the settings down with it.
  }
}

void SqliteSettingsStore::CopyToMemory(sqlite3* db) {
  try {
    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &all, nullptr) == SQLITE_OK) {
      while (sqlite3_step(all) == SQLITE_ROW) {
        const char* bytes = static_cast<const char*>(sqlite3_column_blob(all, 0));
        std::string key(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(all, 0)));
        const int kind = sqlite3_column_int(all, 1);
        const long long v = sqlite3_column_int64(all, 2);
        if (kind == kKindInt && sqlite3_column_type(all, 2) == SQLITE_INTEGER && v >= INT_MIN && v <= INT_MAX) {
          memory_.Set(key, static_cast<int>(v));
        } else if (kind == kKindFloat && sqlite3_column_type(all, 2) == SQLITE_FLOAT &&
                   FitsFloat(sqlite3_column_double(all, 2))) {
          memory_.Set(key, static_cast<float>(sqlite3_column_double(all, 2)));
        } else if (kind == kKindFloat && sqlite3_column_type(all, 2) == SQLITE_TEXT) {
          memory_.Set(key, std::numeric_limits<float>::quiet_NaN());
        } else {
          Misread(key, kind == kKindFloat ? "a float" : "an int", StoredText(all, 2));
        }
      }
    }
    sqlite3_finalize(all);
  } catch (...) {
    // Keep whatever was copied before memory ran out.
  }
}

void SqliteSettingsStore::Misread(const std::string& key, const char* wanted, const std::string& stored) {
  if (!misread_.insert(key).second) return;
  Tell("Settings file " + Quote(file_) + ": the value under " + QuoteKey(key) + " is not " + wanted + " (" + stored +
       "); it reads as absent, and the file keeps it as it is.");
}

void SqliteSettingsStore::SwitchToMemory(const std::string& reason) {
  if (!db_) return;
  if (batchOpen_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  CopyToMemory(db_);
  // What the open batch wrote was rolled back with it; the run keeps it in memory.
  for (const auto& write : batchWrites_) write(memory_);
  batchOpen_ = false;
  Close();
  Tell("Settings file " + Quote(file_) + " stopped working (" + reason + "); from now on " + kMemoryOnly + ".");
}

void SqliteSettingsStore::ReadOnly(const std::string& protection) {
  // A write-protected store is not a damaged one: nothing is moved or reset. What it
  // holds is read, and this run's changes stay in memory.
  OpenError error;
  sqlite3* db = OpenToRead(file_, error);
  if (!db) {
    Tell("Settings file " + Quote(file_) + " cannot be read (" + error.message + ") and cannot be written (" +
         protection + "); it is left as it is and " + kMemoryOnly + ".");
    return;
  }
  CopyToMemory(db);
  sqlite3_close(db);
  Tell("Settings file " + Quote(file_) + " is read-only (" + protection +
       "): progress is read from it, but nothing will be saved this run.");
}

SqliteSettingsStore::Lookup SqliteSettingsStore::Find(const std::string& key, long long& intValue, double& floatValue) {
  if (!BindKey(get_, key)) {
    ResetStatement(get_);
    return Lookup::kFailed;
  }
  Lookup result = Lookup::kOther;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) {
    result = Lookup::kMissing;
  } else if (rc == SQLITE_ROW) {
    const int kind = sqlite3_column_int(get_, 0);
    const int type = sqlite3_column_type(get_, 1);
    if (kind == kKindInt && type == SQLITE_INTEGER) {
      intValue = sqlite3_column_int64(get_, 1);
      result = Lookup::kInt;
    } else if (kind == kKindFloat && type == SQLITE_FLOAT && FitsFloat(sqlite3_column_double(get_, 1))) {
      floatValue = sqlite3_column_double(get_, 1);
      result = Lookup::kFloat;
    } else if (kind == kKindFloat && type == SQLITE_TEXT) {
      floatValue = std::numeric_limits<double>::quiet_NaN();
      result = Lookup::kFloat;
    } else {
      other_ = StoredText(get_, 1);
    }
  } else {
    result = Lookup::kFailed;
  }
  if (result == Lookup::kFailed) {
    std::string reason = Describe(db_, rc);
    ResetStatement(get_);
    SwitchToMemory(reason);
    return result;
  }
  ResetStatement(get_);
  return result;
}

bool SqliteSettingsStore::Write(const std::string& key, int kind, long long intValue, double floatValue) {
  int rc = BindKey(set_, key) ? SQLITE_OK : SQLITE_ERROR;
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(set_, 2, kind);
  if (rc == SQLITE_OK) {
    if (kind == kKindInt)
      rc = sqlite3_bind_int64(set_, 3, intValue);
    else if (std::isnan(floatValue))
      rc = sqlite3_bind_text(set_, 3, kNaNText, -1, SQLITE_STATIC);
    else
      rc = sqlite3_bind_double(set_, 3, floatValue);
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(set_);
  const bool ok = rc == SQLITE_DONE;
  std::string reason = ok ? std::string() : Describe(db_, rc);
  ResetStatement(set_);
  if (!ok) SwitchToMemory(reason);
  return ok;
}

bool SqliteSettingsStore::Erase(const std::string& key) {
  int rc = BindKey(delete_, key) ? SQLITE_OK : SQLITE_ERROR;
  if (rc == SQLITE_OK) rc = sqlite3_step(delete_);
  const bool ok = rc == SQLITE_DONE;
  std::string reason = ok ? std::string() : Describe(db_, rc);
  ResetStatement(delete_);
  if (!ok) SwitchToMemory(reason);
  return ok;
}

int SqliteSettingsStore::GetInt(const std::string& key, int fallback) {
  try {
    if (db_) {
      long long i = 0;
      double f = 0;
      Lookup found = Find(key, i, f);
      if (found == Lookup::kInt && i >= INT_MIN && i <= INT_MAX) return static_cast<int>(i);
      if (found == Lookup::kInt) Misread(key, "an int", std::to_string(i) + ", out of its range");
      if (found == Lookup::kFloat) Misread(key, "an int", "the float " + FloatText(f));
      if (found == Lookup::kOther) Misread(key, "an int", other_);
      if (found != Lookup::kFailed) return fallback;
    }
    return memory_.GetInt(key, fallback);
  } catch (...) {
    return fallback;
  }
}

float SqliteSettingsStore::GetFloat(const std::string& key, float fallback) {
  try {
    if (db_) {
      long long i = 0;
      double f = 0;
      Lookup found = Find(key, i, f);
      if (found == Lookup::kFloat) return static_cast<float>(f);
      if (found == Lookup::kInt) Misread(key, "a float", "the int " + std::to_string(i));
      if (found == Lookup::kOther) Misread(key, "a float", other_);
      if (found != Lookup::kFailed) return fallback;
    }
    return memory_.GetFloat(key, fallback);
  } catch (...) {
    return fallback;
  }
}

bool SqliteSettingsStore::HasKey(const std::string& key) {
  try {
    if (db_) {
      long long i = 0;
      double f = 0;
      Lookup found = Find(key, i, f);
      if (found != Lookup::kFailed) return found != Lookup::kMissing;
    }
    return memory_.HasKey(key);
  } catch (...) {
    return false;
  }
}

void SqliteSettingsStore::SetInt(const std::string& key, int value) {
  try {
    if (db_ && Write(key, kKindInt, value, 0)) {
      if (batchOpen_) batchWrites_.push_back([key, value](MemorySettingsStore& m) { m.SetInt(key, value); });
      return;
    }
    memory_.SetInt(key, value);
  } catch (...) {
  }
}

void SqliteSettingsStore::SetFloat(const std::string& key, float value) {
  try {
    if (db_ && Write(key, kKindFloat, 0, value)) {
      if (batchOpen_) batchWrites_.push_back([key, value](MemorySettingsStore& m) { m.SetFloat(key, value); });
      return;
    }
    memory_.SetFloat(key, value);
  } catch (...) {
  }
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
  try {
    if (db_ && Erase(key)) {
      if (batchOpen_) batchWrites_.push_back([key](MemorySettingsStore& m) { m.DeleteKey(key); });
      return;
    }
    memory_.DeleteKey(key);
  } catch (...) {
  }
}

void SqliteSettingsStore::BeginBatch() {
  if (batchDepth_++ > 0 || !db_) return;
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Without the transaction the writes still land, each on its own.
  batchOpen_ = rc == SQLITE_OK;
  if (!batchOpen_)
    Tell("Settings file " + Quote(file_) + ": cannot begin a transaction (" + Describe(db_, rc) +
         "); the next writes are saved one by one.");
}

void SqliteSettingsStore::CommitBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  try {
    if (batchOpen_ && db_) {
      const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) SwitchToMemory(Describe(db_, rc));
    }
    // What a batch saves (the player's progress) should outlive a power cut too: the log
    // goes to the disk on the flusher's thread while the game plays on.
    if (db_) FlushSoon();
  } catch (...) {
  }
  batchOpen_ = false;
  batchWrites_.clear();
}

DiskFlusher& SqliteSettingsStore::Flusher() {
  if (!flusher_) flusher_ = std::make_unique<DiskFlusher>(std::filesystem::path(file_.string() + "-wal"));
  return *flusher_;
}

void SqliteSettingsStore::FlushMaking() {
  const std::vector<std::filesystem::path> made = SqliteOpener::NewFileParts(file_);
  try {
    Flusher().RequestOnce(made);
  } catch (...) {
    DiskFlusher::SyncNow(made);  // no thread to spare: here, then
  }
}

void SqliteSettingsStore::FlushSoon() {
  Flusher();
  if (!flushFailureTold_ && flusher_->failed() > 0) {
    flushFailureTold_ = true;
    Tell("Settings file " + Quote(file_) +
         ": saved progress cannot be put on the disk; it outlives the game closing, but maybe not a power cut.");
  }
  flusher_->Request();
}

bool SqliteSettingsStore::WaitForDisk() {
  if (!flusher_) return true;
  const std::uint64_t failedBefore = flusher_->failed();
  flusher_->Wait();
  return flusher_->failed() == failedBefore;
}

std::uint64_t SqliteSettingsStore::diskFlushes() const { return flusher_ ? flusher_->flushed() : 0; }

void SqliteSettingsStore::Sync() {
  // Inside a batch the commit comes first.
  if (!db_ || batchDepth_ > 0) return;
  WaitForDisk();
  // The checkpoint flushes the log and then the file it copies the log into. One that
  // cannot finish now (another copy of the game reads) leaves the commits in the log,
  // where the next open finds them.
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
