/*
 * Opens SQLite connections with the options a caller sets, and supports the steps around an open:
 * switching to write-ahead logging, building a snapshot URI, wording errors and moving an unusable
 * file out of the way. Nothing is kept between calls; a successful open hands the connection to
 * the caller, who must close it. The settings store looks at an existing file through the snapshot
 * URI first, opens it for writing only if that look succeeds, and moves it aside only once its own
 * connections to it are closed.
 */
#include "engine/store/SqliteOpener.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/core/PlainFile.h"
#include "engine/store/DurableStorage.h"

namespace engine {

namespace {

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

// The stamp takes 16 characters, digits with a T in the middle and a Z at the end, so it sorts by
// time and has no character awkward in a file name. If the time cannot be broken down, the preset
// text stands.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  char buf[32] = "unknown-time";
  if (gmtime_r(&now, &tm)) std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Looks at the name itself without following a link, so a dangling link still counts as taken.
bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Appends to the last name without a separator: "a.db" and "-wal" give "a.db-wal", where operator/
// would give "a.db/-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& p, const std::string& suffix) {
  std::filesystem::path out = p;
  out += suffix;
  return out;
}

}  // namespace

int SqliteOpener::Open(const std::string& name, sqlite3*& db, std::string& error,
                       const std::filesystem::path& file) const {
  db = nullptr;
  const std::filesystem::path onDisk = uri ? file : std::filesystem::path(name);
  // A missing file passes, since SQLite either creates it or reports the failure itself. With a
  // URI and no `file` there is no path to look at, so the check is skipped.
  if (const FileRead kind = onDisk.empty() ? FileRead::Ok : PlainFile::Check(onDisk);
      kind != FileRead::Ok && kind != FileRead::NotFound) {
    error = "the file " + FileReadText(kind);
    return SQLITE_CANTOPEN;
  }
  const int flags =
      (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | (uri ? SQLITE_OPEN_URI : 0);
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; its message must be read before
    // the close frees it.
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
    sqlite3_commit_hook(
        db,
        [](void*) {
          DurableStorage::Request();
          // Zero lets the commit go ahead; any other value would turn it into a rollback.
          return 0;
        },
        nullptr);
  return rc;
}

bool SqliteOpener::IsReadOnly(sqlite3* db) { return sqlite3_db_readonly(db, "main") == 1; }

int SqliteOpener::UseWriteAheadLog(sqlite3* db, const char* synchronous, std::string& mode, std::string& error) {
  mode.clear();
  // First, so the switch itself (a rollback-journal write on a new file) already syncs
  // as asked.
  const std::string sync = std::string("PRAGMA synchronous = ") + synchronous;
  const int syncRc = sqlite3_exec(db, sync.c_str(), nullptr, nullptr, nullptr);
  // Worded now, because the next call on the connection replaces its message.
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
  // A failed switch takes precedence; the earlier synchronous failure is reported only when the
  // switch worked.
  if (rc == SQLITE_OK && syncRc != SQLITE_OK) {
    rc = syncRc;
    error = syncError;
  }
  return rc;
}

std::vector<std::filesystem::path> SqliteOpener::NewFileParts(const std::filesystem::path& file) {
  std::filesystem::path folder = file.parent_path();
  // A bare name such as "a.db" has no parent, so the working folder is the one to sync.
  if (folder.empty()) folder = ".";
  return {file, file.string() + "-wal", folder};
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

// Escapes each byte outside the plain set, so a '?', '#' or '%' in a path cannot be taken for URI
// syntax: "/a b" becomes "file:/a%20b?immutable=1". The unsigned byte keeps the table index within
// 0 to 15 for non-ASCII names too. OpenToRead cuts the ending off by its length, so the two must
// change together.
std::string SqliteOpener::ImmutableUri(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : file.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0xF];
    }
  }
  return uri + "?immutable=1";
}

// Moves the damaged file and its journal files to a name nothing uses yet,
// the journal files first: a journal left behind would be replayed into the
// fresh file. Keeps the journal files next to the moved file under SQLite's
// names for them, so the moved file still opens with its last commits.
bool SqliteOpener::MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
  const std::string base = ".corrupt-" + UtcStamp();
  for (int attempt = 1;; ++attempt) {
    aside = WithSuffix(file, attempt == 1 ? base : base + "-" + std::to_string(attempt));
    bool taken = Exists(aside);
    // The journal names must be free as well, or a rename could replace files kept from an earlier
    // move. The second try ends in "-2".
    for (const char* side : kSideFiles) taken = taken || Exists(WithSuffix(aside, side));
    if (!taken) break;
    if (attempt == 1000) {
      error = "no free name to move it to";
      return false;
    }
  }
  std::error_code ec;
  for (const char* side : kSideFiles) {
    std::filesystem::path from = WithSuffix(file, side);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(aside, side), ec);
    if (ec) {
      error = "cannot move " + Quote(from) + ": " + ec.message();
      return false;
    }
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  return true;
}

}  // namespace engine
