#pragma once
// How the game opens its SQLite files (the settings store, the analytics outbox) and
// words what goes wrong with them. Each caller says how it wants the file opened; the
// checks and recovery that follow stay with the caller.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

struct SqliteOpener {
  // Another copy of the game may hold the write lock for a moment.
  static constexpr int kBusyTimeoutMs = 2000;

  bool write = false;          // read-write and made when missing; else read-only
  bool uri = false;            // the name is a "file:" URI
  bool waitForLocks = true;    // wait up to kBusyTimeoutMs instead of failing as busy
  bool extendedCodes = false;  // result codes say which kind of I/O or lock failure

  // The SQLite result code. On failure nothing is left open, `db` is null and `error`
  // says why in SQLite's words. Something at the path that is no plain file (a FIFO would
  // block SQLite's first read for ever) is refused before SQLite sees it, as
  // SQLITE_CANTOPEN; `file` is that path where `name` is a URI.
  int Open(const std::string& name, sqlite3*& db, std::string& error, const std::filesystem::path& file = {}) const;

  // SQLite quietly opens a file it may not write for reading only.
  static bool IsReadOnly(sqlite3* db);
  // Write-ahead logging, with `synchronous` ("NORMAL", "FULL") set either way. The
  // result code of the first step that failed, with `error` set; `mode` is the journal
  // mode the file has now, and one other than "wal" is a failure (SQLITE_ERROR).
  static int UseWriteAheadLog(sqlite3* db, const char* synchronous, std::string& mode, std::string& error);

  // A "file:" URI that opens `file` as a snapshot: nothing of it or of its journal files
  // changes, as a look into a file that may not be ours must ensure (a normal open
  // replays a journal it finds).
  static std::string ImmutableUri(const std::filesystem::path& file);
  // Moves a file that cannot be used, with its journal files, to "<file>.corrupt-<UTC
  // time>" (a free name), so that a fresh one can take its place and its bytes are kept.
  static bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error);
  // What making a new file in write-ahead mode wrote, for putting it on the disk: the
  // file, its log and the folder naming them.
  static std::vector<std::filesystem::path> NewFileParts(const std::filesystem::path& file);

  // A file as messages name it: in double quotes.
  static std::string Quote(const std::filesystem::path& file);
  // SQLite's words for `rc`, and the connection's own message where it says more.
  static std::string Describe(sqlite3* db, int rc);
};

}  // namespace engine
