/*
 * Checks that int and float settings read back as they were written, and that the SQLite store
 * keeps them through restarts, kills, damaged files, locks and write protection while the caller
 * carries on. A typed suite first holds the memory store and the SQLite store to the same
 * contract; the tests after it work on real files in temporary folders. They bring a file into
 * some state, open a store on it, and check the values, the messages it reported and the copies
 * left beside the file. Kills are real: a forked child opens its own store and ends itself with
 * SIGKILL, so no destructor tidies up. The last tests cover where the data folder lies and how it
 * is made.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/DataFolder.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "tests/support/SqliteSyncCounter.h"

namespace fs = std::filesystem;

namespace {

using testsupport::SyncCounter;

// Owns a fresh folder and deletes it with everything inside at the end of its life. The path stays
// empty when the folder could not be made, which the SQLite fixture checks in SetUp.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // string holds the real path only after the call succeeded.
    std::string pattern = (fs::temp_directory_path() / "rs-settings-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binary and whole, so copies can be compared byte for byte. A file that cannot be opened reads as
// an empty string.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the content of the file. It makes no folders, so the parent must exist; the stream
// closes on return, so the bytes are there for the next open.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same seed gives the same bytes on every run, as the standard fixes the sequence of mt19937,
// so a failing case can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// Compares the bits because == takes 0.0 and -0.0 for equal, and a store that lost the sign would
// pass.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Collects what stores report, so tests can count the messages and read them. The sink points back
// at this object, which must therefore outlive the stores that hold it.
struct Reports {
  std::vector<std::string> messages;
  engine::SqliteSettingsStore::Report Sink() {
    return [this](const std::string& m) { messages.push_back(m); };
  }
};

// Files left next to `file` under its damaged-file names, journal files aside.
std::vector<fs::path> AsideFiles(const fs::path& file) {
  std::vector<fs::path> found;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    bool side = false;
    // A journal file moved along with its damaged file carries the same prefix. Leaving out these
    // endings makes one damaged file count once.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::string s(suffix);
      // The length is compared first because the sizes are unsigned: for a name shorter than the
      // suffix the subtraction would wrap round to a huge position.
      side = side || (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0);
    }
    if (!side) found.push_back(entry.path());
  }
  return found;
}

// Runs raw SQL on a file behind the store's back.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  // The message is copied before SQLite's buffer is freed, and the connection is closed before the
  // last assertion, which returns from here on failure and would otherwise leave the file open.
  std::string message = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Keys that would break a store that built its SQL from them.
std::vector<std::string> HostileKeys() {
  // Quotes, separators, a parameter mark and format marks, UTF-8, an empty key and a long one. The
  // key of 10 bytes is "nul", a zero byte and "inside": code that stops at the zero byte would mix
  // it up with the plain "nul" further down.
  return {"it's",
          "say \"hi\"",
          "x'; DROP TABLE settings; --",
          "a;b;c",
          "?1",
          "%s%n",
          "ключ",
          "\xF0\x9F\x8E\xB2 dice",
          "",
          std::string("nul\0inside", 10),
          "nul",
          std::string(300, 'k')};
}

// The same contract for every store; the SQLite one lives in a fresh folder.
struct MemoryMaker {
  std::unique_ptr<engine::SettingsStore> Make() { return std::make_unique<engine::MemorySettingsStore>(); }
};
// The folder belongs to the maker, so it lasts as long as the fixture that holds the maker.
struct SqliteMaker {
  TempFolder folder;
  std::unique_ptr<engine::SettingsStore> Make() {
    return engine::SqliteSettingsStore::Open(folder.path() / "settings.db", nullptr);
  }
};

template <class Maker>
class SettingsStoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = maker_.Make();
    ASSERT_NE(store_, nullptr);
  }
  // The order of these two members matters: the store is declared last and so destroyed first,
  // which closes its file before the maker removes the folder.
  Maker maker_;
  std::unique_ptr<engine::SettingsStore> store_;
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(SettingsStoreContract, Makers);

TYPED_TEST(SettingsStoreContract, IntsAndFloatsReadBackExactly) {
  engine::SettingsStore& s = *this->store_;
  const int ints[] = {0, 1, -1, 42, INT_MAX, INT_MIN};
  // One key is overwritten again and again. The fallback 7 is not among the values, so a lost
  // write cannot pass for a stored one.
  for (int v : ints) {
    s.SetInt("i", v);
    EXPECT_EQ(s.GetInt("i", 7), v);
  }
  const float inf = std::numeric_limits<float>::infinity();
  const float floats[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -2.5f, FLT_MAX, std::numeric_limits<float>::denorm_min(),
                          inf,  -inf};
  for (float v : floats) {
    s.SetFloat("f", v);
    EXPECT_TRUE(SameBits(s.GetFloat("f", 7), v)) << v;
  }
  // NaN equals nothing, not even itself, and its exact bits are not asked for. SQLite turns a NaN
  // bound as a real into NULL, so this is the value a plain column would lose; the key must still
  // exist.
  s.SetFloat("f", std::nanf(""));
  EXPECT_TRUE(std::isnan(s.GetFloat("f", 7)));
  EXPECT_TRUE(s.HasKey("f"));
}

TYPED_TEST(SettingsStoreContract, MissingKeyOrOtherKindReadsAsFallback) {
  engine::SettingsStore& s = *this->store_;
  EXPECT_EQ(s.GetInt("missing", 5), 5);
  EXPECT_EQ(s.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(s.GetInt("missing"), 0);
  s.SetFloat("f", 2.5f);
  s.SetInt("i", 3);
  // The kinds are not converted into each other: 2.5 does not read as the int 2, nor the int 3 as
  // 3.0. The caller's fallback comes back instead.
  EXPECT_EQ(s.GetInt("f", 9), 9);
  EXPECT_EQ(s.GetFloat("i", 1.5f), 1.5f);
  // A write of the other kind replaces the value.
  s.SetFloat("i", 4.5f);
  // A key has one value, not one for each kind, so after the float was written the int 3 is gone.
  EXPECT_EQ(s.GetInt("i", -1), -1);
  EXPECT_EQ(s.GetFloat("i"), 4.5f);
}

TYPED_TEST(SettingsStoreContract, HasAndDeleteKey) {
  engine::SettingsStore& s = *this->store_;
  EXPECT_FALSE(s.HasKey("k"));
  s.SetInt("k", 1);
  s.SetInt("other", 2);
  EXPECT_TRUE(s.HasKey("k"));
  s.DeleteKey("k");
  EXPECT_FALSE(s.HasKey("k"));
  EXPECT_EQ(s.GetInt("k", -3), -3);
  EXPECT_EQ(s.GetInt("other"), 2);
  // Deleting a key that does not exist does nothing and leaves the others alone.
  s.DeleteKey("never-there");
  EXPECT_TRUE(s.HasKey("other"));
}

TYPED_TEST(SettingsStoreContract, HostileKeysAreKeptApart) {
  engine::SettingsStore& s = *this->store_;
  const std::vector<std::string> keys = HostileKeys();
  // The values start at 100, so the default fallback 0 cannot be mistaken for one. All keys are
  // written before the first is read, which would show two keys sharing a row.
  for (std::size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 100);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 100) << keys[i];
  // Deleting "nul" must not touch the longer key that begins with the same three letters and a
  // zero byte.
  s.DeleteKey("nul");
  EXPECT_TRUE(s.HasKey(std::string("nul\0inside", 10)));
  EXPECT_FALSE(s.HasKey("nul"));
  EXPECT_FALSE(s.HasKey("settings"));
}

class SqliteSettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }
  // Opens share one file and one list of reports, so message counts add up over several opens
  // until a test clears them.
  std::unique_ptr<engine::SqliteSettingsStore> Open() {
    return engine::SqliteSettingsStore::Open(file_, reports_.Sink());
  }

  TempFolder folder_;
  // Initialised from folder_, which must stay declared above it. The "data" folder does not exist
  // yet, so opening the store has to create it.
  fs::path file_ = folder_.path() / "data" / "settings.db";
  Reports reports_;
};

TEST_F(SqliteSettingsStoreTest, ValuesOutliveTheStore) {
  const std::vector<std::string> keys = HostileKeys();
  {
    // The inner scope closes the first store, so what the second one reads comes from the file.
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    store->SetFloat("volume", 0.75f);
    store->SetInt("deleted", 1);
    store->DeleteKey("deleted");
  }
  auto store = Open();
  // The fallback is -1 because the first key holds 0.
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_FALSE(store->HasKey("deleted"));
  EXPECT_TRUE(reports_.messages.empty());
  EXPECT_TRUE(AsideFiles(file_).empty());
}

TEST_F(SqliteSettingsStoreTest, WritesSurviveAKillRightAfterTheyReturn) {
  // Killed before anything is folded into the main file, on a file the child
  // made itself and on one that was there before.
  for (bool existedBefore : {false, true}) {
    SCOPED_TRACE(existedBefore ? "existing file" : "new file");
    fs::remove_all(file_.parent_path());
    // The temporary store is closed at the end of this statement. An SQLite connection must not be
    // carried across a fork, so the parent has none open when the child starts.
    if (existedBefore) Open()->SetInt("old", 1);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = engine::SqliteSettingsStore::Open(file_, nullptr);
      // _exit leaves the child without running the parent's test code or destructors a second
      // time. Status 3 tells a store that could not be opened apart from the kill expected below.
      if (!store || !store->IsPersistent()) _exit(3);
      store->SetInt("gone", 1);
      for (int i = 0; i < 20; ++i) store->SetInt("level" + std::to_string(i), i * 3);
      store->DeleteKey("gone");
      store->DeleteKey("old");
      store->SetFloat("music", 0.25f);
      // No destructor runs after this, so the store cannot fold its log into the main file; the
      // values exist only in what the writes themselves left behind.
      kill(getpid(), SIGKILL);
      _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    // Shows that the case is the intended one: the log is still there, so the next open has to
    // recover from it.
    ASSERT_TRUE(fs::exists(file_.string() + "-wal"));

    auto store = Open();
    EXPECT_TRUE(store->IsPersistent());
    // The deletes must survive as well: "gone" was made and deleted in the child, and "old" was
    // already in the file in the second round.
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("old"));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store->GetInt("level" + std::to_string(i), -1), i * 3);
    EXPECT_EQ(store->GetFloat("music"), 0.25f);
    EXPECT_TRUE(reports_.messages.empty());
    EXPECT_TRUE(AsideFiles(file_).empty());
  }
}

TEST_F(SqliteSettingsStoreTest, NoWriteWaitsForTheDiskBatchesAreFlushedBesideAndSyncFlushesAll) {
  SyncCounter syncs;
  {
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("warm", 1);  // the log's first commit writes its header
    // Throws away the syncs of opening and of the first commit, so the count below covers only the
    // writes that follow.
    syncs.Take();
    for (int i = 0; i < 10; ++i) store->SetInt("flag" + std::to_string(i), 1);
    store->SetFloat("music", 0.5f);
    store->DeleteKey("flag0");
    // Twelve single changes so far and no flush: outside a batch a write goes to the file but asks
    // for no flush.
    EXPECT_EQ(store->diskFlushes(), 0u);
    {
      engine::SettingsBatch outer(*store);
      store->SetInt("CurLevelIndex", 3);
      {
        engine::SettingsBatch inner(*store);
        store->SetInt("LastLevelIndex", 3);
      }
      // Nothing is committed while the outer batch is open, so the end of the inner one asks for
      // no flush and there is nothing to wait for.
      EXPECT_TRUE(store->WaitForDisk());
      EXPECT_EQ(store->diskFlushes(), 0u) << "an inner batch was flushed before the outer one committed";
    }
    // Checked before the wait below. This counter does not see the flusher's work, which
    // diskFlushes counts: the new-file test expects 0 here after a flush was counted.
    EXPECT_EQ(syncs.Take(), 0) << "a write waited for the disk";
    EXPECT_TRUE(store->WaitForDisk());
    // Exactly one flush for two nested batches.
    EXPECT_EQ(store->diskFlushes(), 1u) << "the batch was not flushed";
    store->SetInt("after", 1);
    // Sync does its work through SQLite in the calling thread, so it shows in the sync counter
    // while diskFlushes stays at 1.
    store->Sync();
    EXPECT_GE(syncs.Take(), 1) << "Sync did not reach the disk";
    EXPECT_EQ(store->diskFlushes(), 1u);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("CurLevelIndex"), 3);
  EXPECT_EQ(store->GetInt("LastLevelIndex"), 3);
  EXPECT_EQ(store->GetInt("flag9"), 1);
  EXPECT_FALSE(store->HasKey("flag0"));
  EXPECT_EQ(store->GetFloat("music"), 0.5f);
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_TRUE(reports_.messages.empty());
}

// A new file holds nothing a power cut could lose, so making it waits for no disk flush
// (it was five, before the first frame); the store's flusher puts it on the disk beside
// the game, before the first batch it flushes, so saves are as durable as ever.
TEST_F(SqliteSettingsStoreTest, ANewFileIsMadeWithoutWaitingForTheDisk) {
  // The bytes are optional because a missing file and an empty one are different cases; neither is
  // damage, so both expect no report.
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // what is at the path first
    std::size_t reports;
  };
  for (const Case& c : {Case{"no file", std::nullopt, 0}, Case{"an empty file", "", 0},
                        Case{"a damaged file, replaced", RandomBytes(8192, 7), 1}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(file_.parent_path());
    reports_.messages.clear();
    if (c.bytes) {
      fs::create_directories(file_.parent_path());
      WriteBytes(file_, *c.bytes);
    }
    {
      // Made before the store, so the syncs of opening it are counted too.
      SyncCounter syncs;
      auto store = Open();
      ASSERT_TRUE(store->IsPersistent());
      EXPECT_EQ(syncs.Take(), 0) << "making the file waited for the disk";
      EXPECT_TRUE(store->WaitForDisk());
      // Putting the new file itself on the disk is not counted as a flush; the batch that follows
      // is the first.
      EXPECT_EQ(store->diskFlushes(), 0u);
      {
        engine::SettingsBatch batch(*store);
        store->SetInt("CurLevelIndex", 4);
      }
      EXPECT_TRUE(store->WaitForDisk());
      EXPECT_EQ(store->diskFlushes(), 1u);
      EXPECT_EQ(syncs.Take(), 0);
    }
    EXPECT_EQ(reports_.messages.size(), c.reports);
    auto store = Open();
    EXPECT_EQ(store->GetInt("CurLevelIndex"), 4);
    // Unchanged by the second open: the damaged file was replaced once, and its replacement opens
    // without a report.
    EXPECT_EQ(reports_.messages.size(), c.reports);
  }
}

// Progress that silently went back to level 1 is what this guards against: each such
// row is reported once, and kept for whoever looks into the file.
TEST_F(SqliteSettingsStoreTest, HandEditedValuesThatFitNoKindReadAsFallbackAndAreReportedOnce) {
  // Creates the file and its table through the store, so the raw rows below go into a table of the
  // right shape.
  Open()->SetInt("ok", 1);
  // The second column is the kind, 0 for an int and 1 for a float. 5000000000 is above INT_MAX
  // (2147483647) and 1e300 is above the largest float (about 3.4e38); the other two rows hold a
  // text and a real under the int kind.
  RawSql(file_,
         "INSERT INTO settings VALUES (CAST('big' AS BLOB), 0, 5000000000), (CAST('huge' AS BLOB), 1, 1e300), "
         "(CAST('word' AS BLOB), 0, 'abc'), (CAST('real' AS BLOB), 0, 2.5)");
  auto store = Open();
  // The second pass reads the same rows again and must add no message. "real" is read as both
  // kinds in each pass and is still reported once.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->GetInt("big", -1), -1);
    EXPECT_EQ(store->GetFloat("huge", -1), -1);
    EXPECT_EQ(store->GetInt("word", -1), -1);
    EXPECT_EQ(store->GetInt("real", -1), -1);
    EXPECT_EQ(store->GetFloat("real", -1), -1);
    EXPECT_EQ(store->GetInt("ok"), 1);
    EXPECT_EQ(store->GetFloat("ok", -1), -1);
  }
  const std::string in = "Settings file \"" + file_.string() + "\": the value under ";
  const std::string kept = "; it reads as absent, and the file keeps it as it is.";
  // The messages come in the order of the first reads, not of the rows. "ok" is listed as well: a
  // good int that was read as a float.
  EXPECT_EQ(reports_.messages, (std::vector<std::string>{
                                   in + "\"big\" is not an int (5000000000, out of its range)" + kept,
                                   in + "\"huge\" is not a float (1.0000000000000001e+300)" + kept,
                                   in + "\"word\" is not an int ('abc')" + kept,
                                   in + "\"real\" is not an int (2.5)" + kept,
                                   in + "\"ok\" is not a float (the int 1)" + kept,
                               }));
  // HasKey answers whether the row is there, so it says true even where a read gives the fallback.
  for (const char* key : {"big", "huge", "word", "real"}) EXPECT_TRUE(store->HasKey(key)) << key;
  store.reset();
  reports_.messages.clear();
  store = Open();
  EXPECT_TRUE(store->HasKey("word")) << "still in the file after a restart";
  // Opening does not go through the values; a bad one is noticed when it is read.
  EXPECT_TRUE(reports_.messages.empty()) << "opening alone reports nothing";
}

// One way to spoil a store file, with a name for the failure message.
struct Damage {
  const char* name;
  // Leaves an unusable store file at the given path.
  std::function<void(const fs::path&)> make;
};

// From plain garbage to files SQLite opens without complaint but which are not this store's. The
// header text has 15 letters; the length 16 takes in the zero byte that ends it, and with 4080
// random bytes the file is 4096 long.
std::vector<Damage> Damages() {
  return {
      {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
      {"short text file", [](const fs::path& f) { WriteBytes(f, "level=3\n"); }},
      {"random bytes after an SQLite header",
       [](const fs::path& f) { WriteBytes(f, std::string("SQLite format 3", 16) + RandomBytes(4080, 2)); }},
      {"another program's database",
       [](const fs::path& f) { RawSql(f, "CREATE TABLE scores(name TEXT, points INT)"); }},
      {"settings table of another shape",
       [](const fs::path& f) {
         // The right table name with the wrong columns. The row under "a" is there so the test can
         // see that nothing of it shows through in the new store.
         RawSql(f, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INT); INSERT INTO settings VALUES('a', 1)");
       }},
      {"truncated store",
       [](const fs::path& f) {
         {
           auto store = engine::SqliteSettingsStore::Open(f, nullptr);
           // Enough rows to fill several pages, so that cutting the file in half takes away pages
           // in use.
           for (int i = 0; i < 400; ++i) store->SetInt("a fairly long key to fill pages " + std::to_string(i), i);
         }
         // A log left beside the file could give SQLite back the pages cut off below, and the file
         // would not be damaged at all.
         ASSERT_FALSE(fs::exists(f.string() + "-wal"));
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"garbage with a leftover rollback journal",
       [](const fs::path& f) {
         WriteBytes(f, RandomBytes(4096, 3));
         // SQLite takes a journal of this name as part of the database, so it has to be moved away
         // together with the file and not meet the new one.
         WriteBytes(f.string() + "-journal", RandomBytes(1024, 4));
       }},
  };
}

TEST_F(SqliteSettingsStoreTest, DamagedFileIsReportedOnceKeptAsideAndReplaced) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(file_.parent_path());
    fs::create_directories(file_.parent_path());
    damage.make(file_);
    // Read before the store opens, since afterwards a new file stands at this path.
    const std::string bytes = ReadBytes(file_);
    const bool hadJournal = fs::exists(file_.string() + "-journal");
    const std::string journalBytes = hadJournal ? ReadBytes(file_.string() + "-journal") : "";
    reports_.messages.clear();
    {
      auto store = Open();
      ASSERT_NE(store, nullptr);
      EXPECT_TRUE(store->IsPersistent());
      // An assertion, because the lines below read the first message.
      ASSERT_EQ(reports_.messages.size(), 1u);
      EXPECT_NE(reports_.messages[0].find(file_.string()), std::string::npos) << reports_.messages[0];

      const std::vector<fs::path> aside = AsideFiles(file_);
      ASSERT_EQ(aside.size(), 1u);
      // The copy must be the damaged file byte for byte, with nothing repaired or rolled back in
      // it, and the message must say where it lies.
      EXPECT_EQ(ReadBytes(aside[0]), bytes);
      EXPECT_NE(reports_.messages[0].find(aside[0].string()), std::string::npos) << reports_.messages[0];
      if (hadJournal) {
        // The journal keeps its suffix behind the new name, so it still belongs to the copy.
        EXPECT_EQ(ReadBytes(aside[0].string() + "-journal"), journalBytes);
      }

      EXPECT_FALSE(store->HasKey("a"));
      store->SetInt("after", 5);
    }
    // The second open finds a good file: no new message, and still one copy.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("after"), 5);
    EXPECT_EQ(reports_.messages.size(), 1u);
    EXPECT_EQ(AsideFiles(file_).size(), 1u);
  }
}

TEST_F(SqliteSettingsStoreTest, EveryDamagedFileIsKept) {
  fs::create_directories(file_.parent_path());
  WriteBytes(file_, "first damage");
  // The store returned here is destroyed at once, so its file is closed before the next line
  // writes over it.
  Open();
  WriteBytes(file_, "second damage");
  Open();
  std::vector<std::string> kept;
  for (const fs::path& p : AsideFiles(file_)) kept.push_back(ReadBytes(p));
  // A folder is listed in no fixed order. Both texts being there shows that the second copy did
  // not take the name of the first.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
  EXPECT_EQ(reports_.messages.size(), 2u);
}

TEST_F(SqliteSettingsStoreTest, UnreadablePathIsMovedAside) {
  // A folder where the file should be: root reads any file, but not this.
  fs::create_directories(file_ / "inside");
  auto store = Open();
  EXPECT_TRUE(store->IsPersistent());
  ASSERT_EQ(reports_.messages.size(), 1u);
  const std::vector<fs::path> aside = AsideFiles(file_);
  ASSERT_EQ(aside.size(), 1u);
  // The folder was moved with its content, not emptied or replaced.
  EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
  store->SetInt("k", 1);
  EXPECT_EQ(Open()->GetInt("k"), 1);
}

TEST_F(SqliteSettingsStoreTest, UnwritableFolderFallsBackToMemory) {
  // A plain file where the data folder should be; no permission bits can
  // stop root, this does.
  WriteBytes(folder_.path() / "blocker", "x");
  // The path leads through a plain file, so the folders above the store cannot be made.
  const fs::path file = folder_.path() / "blocker" / "data" / "settings.db";
  auto store = engine::SqliteSettingsStore::Open(file, reports_.Sink());
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(reports_.messages.size(), 1u);
  EXPECT_NE(reports_.messages[0].find(file.string()), std::string::npos);
  EXPECT_NE(reports_.messages[0].find("memory"), std::string::npos);

  store->SetInt("level", 4);
  store->SetFloat("volume", 0.5f);
  EXPECT_EQ(store->GetInt("level"), 4);
  EXPECT_EQ(store->GetFloat("volume"), 0.5f);
  // The store in memory keeps the kinds apart just as the file does.
  EXPECT_EQ(store->GetInt("volume", -1), -1);
  store->DeleteKey("level");
  EXPECT_FALSE(store->HasKey("level"));
  // One message for the whole run; later writes do not repeat it.
  EXPECT_EQ(reports_.messages.size(), 1u);
  EXPECT_EQ(ReadBytes(folder_.path() / "blocker"), "x");
}

TEST_F(SqliteSettingsStoreTest, FailureWhileRunningIsReportedOnceAndTheGameGoesOn) {
  // Whichever call meets the broken file first, it answers as a working
  // store would, and the rest of the run goes on in memory.
  const std::pair<const char*, std::function<void(engine::SettingsStore&)>> firstCalls[] = {
      {"read", [](engine::SettingsStore& s) { EXPECT_EQ(s.GetInt("before", -1), -1); }},
      {"has", [](engine::SettingsStore& s) { EXPECT_FALSE(s.HasKey("before")); }},
      {"write", [](engine::SettingsStore& s) { s.SetFloat("volume", 0.5f); }},
      {"delete", [](engine::SettingsStore& s) { s.DeleteKey("before"); }},
  };
  for (const auto& [name, call] : firstCalls) {
    SCOPED_TRACE(name);
    fs::remove_all(file_.parent_path());
    reports_.messages.clear();
    auto store = Open();
    store->SetInt("before", 1);
    // A second connection takes the table away while the store is open, so the store's next
    // statement on it fails.
    RawSql(file_, "DROP TABLE settings");

    // For the read, the value 1 written before is lost with the table, so the answer is the
    // fallback and not an error.
    call(*store);
    ASSERT_EQ(reports_.messages.size(), 1u);
    EXPECT_NE(reports_.messages[0].find(file_.string()), std::string::npos);
    EXPECT_NE(reports_.messages[0].find("memory"), std::string::npos);
    EXPECT_FALSE(store->IsPersistent());
    // The store must go on taking both kinds after the failure, without a second message.
    store->SetInt("level", 7);
    EXPECT_EQ(store->GetInt("level"), 7);
    store->SetFloat("volume", 0.25f);
    EXPECT_EQ(store->GetFloat("volume"), 0.25f);
    EXPECT_EQ(reports_.messages.size(), 1u);
  }
}

TEST_F(SqliteSettingsStoreTest, WriteBlockedByAnotherCopyKeepsEarlierValuesInMemory) {
  auto store = Open();
  store->SetInt("level", 3);
  store->SetFloat("volume", 0.5f);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once and holds it. Other connections can still read, which lets the
  // store fetch the earlier values before it goes on in memory.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("level", 4);  // waits out the lock, then gives up on the file
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_EQ(reports_.messages.size(), 1u);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("level"), 4);
  // This value was not written again after the failure, so it must have been carried over from the
  // file.
  EXPECT_EQ(store->GetFloat("volume"), 0.5f);
  store.reset();
  // The file was not touched: it still has what was committed before.
  EXPECT_EQ(Open()->GetInt("level"), 3);
  EXPECT_EQ(reports_.messages.size(), 1u);
}

TEST_F(SqliteSettingsStoreTest, ABatchLandsWholeOrNotAtAll) {
  {
    auto store = Open();
    // Declared after the store and so destroyed before it: the batch commits while the store is
    // still open.
    engine::SettingsBatch outer(*store);
    store->SetInt("a", 1);
    {
      engine::SettingsBatch inner(*store);  // joins the outer one
      store->SetInt("b", 2);
    }
    store->DeleteKey("missing");
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetInt("b"), 2);
  // Closes the connection before the fork, so the child opens its own and inherits none.
  store.reset();

  pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto s = engine::SqliteSettingsStore::Open(file_, nullptr);
    // Begun by hand, without the guard object, and not ended: the kill comes between the writes
    // and a commit.
    s->BeginBatch();
    s->SetInt("a", 10);
    s->SetInt("b", 20);
    kill(getpid(), SIGKILL);  // before the batch commits
    _exit(4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  store = Open();
  // The old 1 and 2 from the first part, not 10 and 20, and no report: an unfinished batch is not
  // damage.
  EXPECT_EQ(store->GetInt("a"), 1) << "none of an uncommitted batch";
  EXPECT_EQ(store->GetInt("b"), 2);
  EXPECT_TRUE(reports_.messages.empty());
}

// Runs `body` in a child process that permission bits bind (root is made "nobody"), and
// hands back what it wrote.
std::string AsUnprivileged(const std::function<std::string()>& body) {
  // The result travels through a pipe because the child has its own memory; strings or test
  // failures recorded there would not reach the parent.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    std::string out;
    // The order is needed: once the user id is given up, the process may no longer change its
    // groups. Without root the body runs as the current user, whom permission bits bind already.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      out = "cannot drop root";
    else
      out = body();
    const ssize_t written = write(fds[1], out.data(), out.size());
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 1);
  }
  // The parent must close its copy of the writing end, or the read below would wait for an end
  // that does not come.
  close(fds[1]);
  std::string got;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waits only after reading everything. The other way round, a child with more output than the
  // pipe holds would block in write while the parent waits for it.
  waitpid(child, &status, 0);
  return got;
}

TEST_F(SqliteSettingsStoreTest, AWriteProtectedStoreIsReadAndLeftAlone) {
  struct Case {
    const char* name;
    fs::perms folder, file;
    bool killedBefore;  // the last saves are still in the log, not folded into the file
  } cases[] = {
      {"write-protected file", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
       false},
      {"write-protected file after a kill", fs::perms::all,
       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
      {"write-protected folder",
       fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       fs::perms::all, false},
  };
  // mkdtemp gives access to the owner alone, so the unprivileged child could not even enter the
  // folder.
  fs::permissions(folder_.path(), fs::perms::all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Undoes the protection of a round that ended early, so the folder can be removed. In the
    // first round there is no folder yet, hence the ignored error.
    fs::permissions(file_.parent_path(), fs::perms::all, ignored);
    fs::remove_all(file_.parent_path());
    {
      auto store = Open();
      store->SetInt("level", 6);
    }
    if (c.killedBefore) {
      pid_t child = fork();
      if (child == 0) {
        auto store = engine::SqliteSettingsStore::Open(file_, nullptr);
        // Leaves 7 in the log while the main file still has 6, so a store that read only the main
        // file would answer 6.
        store->SetInt("level", 7);
        kill(getpid(), SIGKILL);
        _exit(4);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(fs::exists(file_.string() + "-wal"));
      // The files beside the main one are protected too, or the child could still write to the
      // log.
      for (const char* side : {"-wal", "-shm"}) fs::permissions(file_.string() + side, c.file);
    } else {
      Open()->SetInt("level", 7);
    }
    // Taken before the child runs, to show afterwards that reading changed nothing in the main
    // file.
    const std::string before = ReadBytes(file_);
    fs::permissions(file_, c.file);
    fs::permissions(file_.parent_path(), c.folder);

    // The child reports everything as text: what it read, what it reads after its own write, which
    // mode it is in, then each message on its own line.
    const std::string seen = AsUnprivileged([&] {
      std::vector<std::string> messages;
      auto store = engine::SqliteSettingsStore::Open(file_, [&](const std::string& m) { messages.push_back(m); });
      std::string out = "level " + std::to_string(store->GetInt("level", -1));
      store->SetInt("level", 8);
      out += ", then " + std::to_string(store->GetInt("level", -1));
      out += store->IsPersistent() ? ", persistent" : ", in memory";
      for (const auto& m : messages) out += "\n" + m;
      return out;
    });
    // The rights come back before the checks, so the reopen below can work normally and the folder
    // can be deleted.
    fs::permissions(file_.parent_path(), fs::perms::all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);

    const std::string head = seen.substr(0, seen.find('\n'));
    // 7 is the saved value, read in spite of the protection. 8 is the child's own write, which it
    // must see for the rest of its run though it is kept in memory only.
    EXPECT_EQ(head, "level 7, then 8, in memory") << seen;
    // Each message begins with a line break, so one break means one message.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), '\n'), 1) << "warned once: " << seen;
    EXPECT_NE(seen.find("is read-only"), std::string::npos) << seen;
    EXPECT_NE(seen.find("nothing will be saved"), std::string::npos) << seen;
    EXPECT_TRUE(ReadBytes(file_) == before) << "not a byte changed";
    EXPECT_TRUE(AsideFiles(file_).empty()) << "not moved aside";
    EXPECT_EQ(Open()->GetInt("level"), 7) << "the run's change was not saved";
  }
}

// The environment belongs to the whole process, so the two variables are saved before each test
// and put back after it; later tests would otherwise see the last case.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer getenv gave. The
      // optional keeps an unset variable apart from an empty one.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  // Null removes the variable, while an empty string sets it to nothing; the cases below need
  // both.
  static void Set(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, DefaultFollowsTheUsersDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // XDG_DATA_HOME counts only as an absolute path: unset, empty or relative, it gives way to
  // .local/share under HOME. With HOME unset or empty too, a folder in the current directory is
  // used, under another name.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/riddlestage"},
      {nullptr, "/home/p", "/home/p/.local/share/riddlestage"},
      {"", "/home/p", "/home/p/.local/share/riddlestage"},
      {"relative/data", "/home/p", "/home/p/.local/share/riddlestage"},
      {nullptr, nullptr, fs::current_path() / "riddlestage-data"},
      {nullptr, "", fs::current_path() / "riddlestage-data"},
  };
  for (const Case& c : cases) {
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(engine::DefaultDataFolder(), c.expected)
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST(EnsureFolder, CreatesNestedFoldersAndRefusesAFileInTheWay) {
  TempFolder temp;
  std::string error;
  const fs::path nested = temp.path() / "a" / "b" / "c";
  EXPECT_TRUE(engine::EnsureFolder(nested, error)) << error;
  EXPECT_TRUE(fs::is_directory(nested));
  // A folder that is already there is a success, so callers need not check first.
  EXPECT_TRUE(engine::EnsureFolder(nested, error)) << error;

  WriteBytes(temp.path() / "file", "x");
  // The file in the way is tried as the folder itself and as a parent of it. Both errors must name
  // the path that was asked for, not just the part that blocked it.
  for (const fs::path& blocked : {temp.path() / "file", temp.path() / "file" / "below"}) {
    error.clear();
    EXPECT_FALSE(engine::EnsureFolder(blocked, error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
  }
  // An empty path is refused instead of being taken for the current folder.
  EXPECT_FALSE(engine::EnsureFolder("", error));
}

}  // namespace
