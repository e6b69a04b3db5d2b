#include "engine/store/SqliteOpener.h"

#include <sqlite3.h>

#include "engine/store/DurableStorage.h"

namespace engine {

int SqliteOpener::Open(const std::string& name, sqlite3*& db, std::string& error) const {
  db = nullptr;
  const int flags =
      (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | (uri ? SQLITE_OPEN_URI : 0);
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = Describe(db, rc);
    sqlite3_close(db);
    db = nullptr;
    return rc;
  }
  if (extendedCodes) sqlite3_extended_result_codes(db, 1);
  if (waitForLocks) sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Where files are not durable by themselves, every commit asks for it; the copy runs
  // after the commit has finished.
  if (write && DurableStorage::needsRequests())
    sqlite3_commit_hook(db, [](void*) { DurableStorage::Request(); return 0; }, nullptr);
  return rc;
}

bool SqliteOpener::IsReadOnly(sqlite3* db) { return sqlite3_db_readonly(db, "main") == 1; }

int SqliteOpener::UseWriteAheadLog(sqlite3* db, const char* synchronous, std::string& mode, std::string& error) {
  mode.clear();
  // First, so the switch itself (a rollback-journal write on a new file) already syncs
  // as asked.
  const std::string sync = std::string("PRAGMA synchronous = ") + synchronous;
  const int syncRc = sqlite3_exec(db, sync.c_str(), nullptr, nullptr, nullptr);
  std::string syncError = syncRc == SQLITE_OK ? std::string() : Describe(db, syncRc);
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      if (text) mode.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) error = Describe(db, rc);
  sqlite3_finalize(stmt);
  if (rc == SQLITE_OK && mode != "wal") {
    rc = SQLITE_ERROR;
    error = "cannot switch to write-ahead logging (journal mode stays " + mode + ")";
  }
  if (rc == SQLITE_OK && syncRc != SQLITE_OK) {
    rc = syncRc;
    error = syncError;
  }
  return rc;
}

std::string SqliteOpener::Quote(const std::filesystem::path& file) { return "\"" + file.string() + "\""; }

std::string SqliteOpener::Describe(sqlite3* db, int rc) {
  std::string msg = sqlite3_errstr(rc);
  if (db) {
    const char* detail = sqlite3_errmsg(db);
    if (detail && msg != detail) msg += std::string(": ") + detail;
  }
  return msg;
}

}  // namespace engine
