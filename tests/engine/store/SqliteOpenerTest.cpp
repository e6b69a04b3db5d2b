// The ways the game opens its SQLite files: what each option leaves set on the
// connection, and how a failed open or a file that keeps no log is reported.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/store/SqliteOpener.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class SqliteOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the six X's, so it needs a writable string and not a
    // literal. If it fails, the assertion returns before `folder` is set.
    std::string pattern = (fs::temp_directory_path() / "rs-opener-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // Returns the first column of the first row as an integer, or -1 when the SQL does not prepare
  // or gives no row. Finalizing is right on both paths, since SQLite accepts a null statement
  // there.
  static long long Pragma(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    long long v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
  }

  fs::path folder;
};

TEST_F(SqliteOpenerTest, OptionsShowOnTheConnection) {
  const fs::path file = folder / "a.db";
  struct Case {
    const char* what;
    SqliteOpener opener;
    std::string name;
    bool readOnly;
    long long busyTimeout;
  };
  // The order counts: the first case creates a.db, and the later ones open it without the right to
  // create it. In the last case the opener asks to write, but mode=ro in the URI wins, so the
  // connection must report itself read-only.
  const Case cases[] = {
      {"write makes the file", {.write = true}, file.string(), false, SqliteOpener::kBusyTimeoutMs},
      {"read", {}, file.string(), true, SqliteOpener::kBusyTimeoutMs},
      {"a look that waits for nothing",
       {.uri = true, .waitForLocks = false},
       "file:" + file.string() + "?mode=ro",
       true,
       0},
      {"write asked, read given",
       {.write = true, .uri = true},
       "file:" + file.string() + "?mode=ro",
       true,
       SqliteOpener::kBusyTimeoutMs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sqlite3* db = nullptr;
    std::string error;
    ASSERT_EQ(c.opener.Open(c.name, db, error), SQLITE_OK) << error;
    ASSERT_TRUE(db);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(SqliteOpener::IsReadOnly(db), c.readOnly);
    EXPECT_EQ(Pragma(db, "PRAGMA busy_timeout"), c.busyTimeout);
    sqlite3_close(db);
  }
}

TEST_F(SqliteOpenerTest, AFailedOpenLeavesNothingOpenAndSaysWhy) {
  const fs::path missing = folder / "none.db";
  // A non-null start value shows that Open itself sets the pointer to null when it fails.
  sqlite3* db = reinterpret_cast<sqlite3*>(this);  // overwritten, never used
  std::string error;
  const int rc = SqliteOpener{}.Open(missing.string(), db, error);
  EXPECT_EQ(rc, SQLITE_CANTOPEN);
  EXPECT_EQ(db, nullptr);
  EXPECT_NE(error.find("unable to open"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(SqliteOpenerTest, ExtendedCodesNameTheKindOfFailure) {
  // The extended code carries the plain one in its low byte: 1555 & 0xFF is 19, SQLITE_CONSTRAINT.
  // The same duplicate key therefore reads as 19 or 1555, depending on the option.
  for (const auto& [extended, rc] : {std::pair{false, SQLITE_CONSTRAINT}, {true, SQLITE_CONSTRAINT_PRIMARYKEY}}) {
    SCOPED_TRACE(extended);
    sqlite3* db = nullptr;
    std::string error;
    const SqliteOpener opener{.write = true, .extendedCodes = extended};
    ASSERT_EQ(opener.Open(":memory:", db, error), SQLITE_OK);
    // Key 1 has to be in the table already, or the insert below would break no constraint.
    sqlite3_exec(db, "CREATE TABLE t(k INTEGER PRIMARY KEY); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), rc);
    sqlite3_close(db);
  }
}

TEST_F(SqliteOpenerTest, WriteAheadLogTakesOrSaysWhichModeStays) {
  struct Case {
    std::string name;
    const char* synchronous;
    int rc;
    const char* mode;
    long long sync;  // read back: 1 NORMAL, 2 FULL, set even when the log did not take
    const char* error;
  };
  // A database in memory has no file to keep a log beside, so SQLite leaves its journal mode at
  // "memory". That makes it a simple way to get a refused switch.
  const Case cases[] = {
      {(folder / "w.db").string(), "FULL", SQLITE_OK, "wal", 2, ""},
      {(folder / "n.db").string(), "NORMAL", SQLITE_OK, "wal", 1, ""},
      {":memory:", "NORMAL", SQLITE_ERROR, "memory", 1,
       "cannot switch to write-ahead logging (journal mode stays memory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sqlite3* db = nullptr;
    std::string error, mode;
    ASSERT_EQ(SqliteOpener{.write = true}.Open(c.name, db, error), SQLITE_OK) << error;
    EXPECT_EQ(SqliteOpener::UseWriteAheadLog(db, c.synchronous, mode, error), c.rc);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(Pragma(db, "PRAGMA synchronous"), c.sync);
    // The text is compared for the refused switch alone; the empty strings in the two working
    // cases are not checked.
    if (c.rc != SQLITE_OK) {
      EXPECT_EQ(error, c.error);
    }
    sqlite3_close(db);
  }
}

}  // namespace
}  // namespace engine
