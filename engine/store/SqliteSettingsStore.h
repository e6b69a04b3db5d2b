#pragma once
// The settings store kept in an SQLite file in the data folder.
//
// Every write is its own committed transaction, in the write-ahead log when the
// call returns, so a kill or crash of the game right after a write loses nothing.
// No write waits for the disk (synchronous NORMAL): a power loss or a crash of the
// whole machine may lose the last writes, never part of a batch and never the file.
// A batch, which is how progress is saved, is put on the disk on a thread of its
// own right after it commits, and everything is on the disk when `Sync` returns. A file that is only write-protected
// (the file, its folder or its disk) is read, and the run goes on in memory with one warning that nothing will be
// saved. A file that cannot be used (not a database, someone else's database, damaged, unreadable) is reported once,
// moved aside as
// "<file>.corrupt-<UTC time>" with its bytes untouched, and replaced by a
// fresh one. When no file can be kept at all the store carries on in memory
// and says so: the game always gets a working store. Nothing throws.
// A new file is made without waiting for the disk; the flush thread puts it there
// before any batch.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class DiskFlusher;

class SqliteSettingsStore : public SettingsStore {
 public:
  using Report = std::function<void(const std::string&)>;

  // Opens (or creates) the store at `file`, creating its folder if needed.
  // `report` hears about every problem that costs the player settings, once
  // each; it may be empty. Returns null only when memory runs out.
  static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& file, Report report);

  ~SqliteSettingsStore() override;
  SqliteSettingsStore(const SqliteSettingsStore&) = delete;
  SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

  int GetInt(const std::string& key, int fallback = 0) override;
  float GetFloat(const std::string& key, float fallback = 0) override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  // One transaction for the batch's writes; if it cannot commit, they are kept in memory.
  void BeginBatch() override;
  void CommitBatch() override;
  void Sync() override;

  // Until every batch committed so far is on the disk; false when a flush failed.
  bool WaitForDisk();
  // Flushes of committed batches to the disk so far.
  std::uint64_t diskFlushes() const;

  // False once settings are kept in memory only and will not outlive the run.
  bool IsPersistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

 private:
  SqliteSettingsStore(std::filesystem::path file, Report report);

  // What a key holds in the file: found, and which kind.
  enum class Lookup { kMissing, kInt, kFloat, kOther, kFailed };
  Lookup Find(const std::string& key, long long& intValue, double& floatValue);
  bool Write(const std::string& key, int kind, long long intValue, double floatValue);
  bool Erase(const std::string& key);

  bool Attach(sqlite3* db, std::string& error);
  DiskFlusher& Flusher();
  // A file just made: the file, its log and the folder go to the disk on the flusher's
  // thread, before any batch it flushes.
  void FlushMaking();
  void FlushSoon();
  void Close();
  // Gives up on the file for the rest of the run, keeping what it can read.
  void SwitchToMemory(const std::string& reason);
  // Reads a store that must not be written into memory, saying so once.
  void ReadOnly(const std::string& protection);
  void CopyToMemory(sqlite3* db);
  void Tell(const std::string& message);
  // A row under `key` that cannot be read as the kind asked for, reported once a key.
  void Misread(const std::string& key, const char* wanted, const std::string& stored);

  std::filesystem::path file_;
  Report report_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  MemorySettingsStore memory_;
  int batchDepth_ = 0;
  bool batchOpen_ = false;  // a transaction is open on the file
  // The batch's writes, to keep in memory should the file give up before it commits.
  std::vector<std::function<void(MemorySettingsStore&)>> batchWrites_;
  std::unique_ptr<DiskFlusher> flusher_;  // made by the first batch, or with a new file
  bool flushFailureTold_ = false;
  std::string other_;              // what the last row Find could not read holds
  std::set<std::string> misread_;  // keys reported as unreadable
};

}  // namespace engine
