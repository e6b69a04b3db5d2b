/*
 * Drives an event outbox through its public calls and checks what reaches the SQLite file, the
 * debug log and the report callback. Tests that store events close the outbox by leaving a block
 * or loop pass, then read the rows back through OutboxAnalytics::Read. Helpers that speak to
 * SQLite directly build foreign databases and count what is in them, so those checks do not lean
 * on the class under test. Report callbacks hold a local vector by reference, so that vector is
 * declared before the outbox and outlives it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/services/OutboxAnalytics.h"
#include "tests/support/SqliteSyncCounter.h"

namespace fs = std::filesystem;
using engine::OutboxAnalytics;
using Param = engine::Analytics::Param;

namespace {

// The folder name joins the process id and the test name, so test processes running side by side
// do not share a folder. Needs a running test, since current_test_info() is null outside one. Two
// alive in the same test would be the same folder, and the second would wipe the first.
struct TempDir {
  TempDir() {
    path = fs::temp_directory_path() / ("rs-outbox-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

// Runs on across the tests of one process and is never reset, so a test cannot count on a
// particular millisecond value.
int clockCalls = 0;
// Successive calls end in .100Z, .101Z and so on, which keeps three digits for the first 900
// calls.
std::string FixedClock() { return "2026-01-02T03:04:05." + std::to_string(100 + clockCalls++) + "Z"; }

// A null name reads all events, otherwise just those with that name. A failed read marks the test
// as failed but still returns, so callers check the size before indexing.
std::vector<OutboxAnalytics::Row> ReadAll(const fs::path& file, const std::string* name = nullptr) {
  std::vector<OutboxAnalytics::Row> rows;
  std::string error;
  EXPECT_TRUE(OutboxAnalytics::Read(file, name, rows, error)) << error;
  return rows;
}

}  // namespace

TEST(OutboxAnalytics, KeepsEventsInOrderWithTheirParametersInOrder) {
  TempDir dir;
  const fs::path file = dir.path / "events.db";
  engine::DebugLog log;
  std::vector<std::string> reports;
  {
    auto outbox = OutboxAnalytics::Open(
        file, &log, [&](const std::string& m) { reports.push_back(m); }, FixedClock);
    ASSERT_TRUE(outbox->IsPersistent());
    outbox->LogEvent("level_01_1");
    // The last field of a parameter picks which value is written: false takes the text and quotes
    // it, true takes the number, so 0.002 appears without quotes in the JSON.
    outbox->LogEvent(
        "ad_impression",
        {{"ad_platform", "AppLovin", 0, false}, {"value", "", 0.002, true}, {"currency", "USD", 0, false}});
    outbox->LogEvent("level_01_2");
  }
  EXPECT_TRUE(reports.empty());
  const auto rows = ReadAll(file);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "level_01_1");
  EXPECT_EQ(rows[0].params, "{}");
  EXPECT_EQ(rows[1].name, "ad_impression");
  EXPECT_EQ(rows[1].params, R"({"ad_platform":"AppLovin","value":0.002,"currency":"USD"})");
  // Only the order of ids is checked, not their values.
  EXPECT_LT(rows[0].id, rows[1].id);
  EXPECT_LT(rows[1].id, rows[2].id);
  EXPECT_EQ(rows[0].at.size(), std::string("2026-01-02T03:04:05.100Z").size());
  EXPECT_TRUE(log.Contains("[analytics] ad_impression ad_platform=AppLovin value=0.002 currency=USD"));

  const std::string name = "level_01_2";
  const auto only = ReadAll(file, &name);
  ASSERT_EQ(only.size(), 1u);
  EXPECT_EQ(only[0].name, name);
  // The stored params text goes in as a nested JSON object, not as a quoted string.
  EXPECT_EQ(OutboxAnalytics::RowJson(only[0]), "{\"id\":" + std::to_string(only[0].id) + ",\"at\":\"" + only[0].at +
                                                   "\",\"name\":\"level_01_2\",\"params\":{}}");
}

TEST(OutboxAnalytics, NamesAndValuesAreDataNotSql) {
  TempDir dir;
  const fs::path file = dir.path / "events.db";
  // Pasted into an INSERT, the quote and bracket would end the value and the rest would run as a
  // statement of its own.
  const std::string evil = "x'); DROP TABLE events; --";
  {
    auto outbox = OutboxAnalytics::Open(file, nullptr, nullptr, FixedClock);
    // Quotes, a line break and a backslash must come back escaped in both key and value. JSON has
    // no NaN, so that number becomes null.
    outbox->LogEvent(evil, {{"quote\"d", "line\nbreak \\ \"q\"", 0, false}, {"nan", "", std::nan(""), true}});
    outbox->LogEvent("after");
  }
  const auto rows = ReadAll(file, &evil);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, evil);
  EXPECT_EQ(rows[0].params, R"({"quote\"d":"line\nbreak \\ \"q\"","nan":null})");
  // Two rows show that the table survived the first name and still took the event after it.
  EXPECT_EQ(ReadAll(file).size(), 2u);
  // Pasted into a WHERE clause this would match every row; as a plain value it matches none.
  const std::string none = "' OR '1'='1";
  EXPECT_TRUE(ReadAll(file, &none).empty());
}

TEST(OutboxAnalytics, AMissingFileHoldsNoEvents) {
  TempDir dir;
  // ReadAll also expects Read to succeed, so a missing file counts as an empty outbox and not as
  // an error.
  EXPECT_TRUE(ReadAll(dir.path / "nothing.db").empty());
}

TEST(OutboxAnalytics, AFileThatIsNotAnOutboxIsReportedAndLeftAlone) {
  TempDir dir;
  const fs::path file = dir.path / "events.db";
  { std::ofstream(file) << "this is not a database, just some text that is long enough to matter\n"; }
  std::vector<std::string> reports;
  engine::DebugLog log;
  auto outbox = OutboxAnalytics::Open(file, &log, [&](const std::string& m) { reports.push_back(m); });
  // Open still hands back a usable object here: events go to the debug log although nothing is
  // stored.
  EXPECT_FALSE(outbox->IsPersistent());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(file.string()), std::string::npos);
  outbox->LogEvent("still_logged");
  EXPECT_TRUE(log.Contains("[analytics] still_logged"));

  std::vector<OutboxAnalytics::Row> rows;
  std::string error;
  // Unlike a missing file, an unreadable one makes Read return false with the path in the error.
  EXPECT_FALSE(OutboxAnalytics::Read(file, nullptr, rows, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  std::ifstream in(file);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("this is not a database", 0), 0u) << "the file's bytes are kept";
}

namespace {

// With `logOnly`, what the statements write stays in the file's write-ahead log.
void Sql(const fs::path& file, const char* sql, bool logOnly = false) {
  // A failed ASSERT leaves just this helper, not the calling test.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
  if (logOnly) {
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection normally copies the log into the main file and deletes it; this
    // setting leaves the -wal file behind.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Gives -1 when opening, preparing or stepping fails, which no real count can equal. Read-only
// opening also keeps a wrong path from creating a new file.
long long Count(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  // The statement must be finalized before the close, or sqlite3_close refuses with the connection
  // still open. Finalizing a null statement does nothing.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

}  // namespace

// Another program's database is never written into: it is kept aside whole, as a damaged
// settings file is, and the events go to a fresh outbox.
TEST(OutboxAnalytics, AnotherProgramsDatabaseIsKeptAsideAndAFreshOutboxBegins) {
  struct Case {
    const char* what;
    const char* sql;
    bool logOnly = false;
  };
  const Case cases[] = {
      {"a table of its own", "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 3)"},
      {"an events table of another shape",
       "CREATE TABLE events(id INTEGER, title TEXT); CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('x')"},
      {"an outbox beside a table of its own",
       "CREATE TABLE events(id INTEGER PRIMARY KEY AUTOINCREMENT, at TEXT NOT NULL, name TEXT NOT NULL, params TEXT "
       "NOT NULL); CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('x')"},
      {"a table of its own still in its log", "CREATE TABLE scores(name TEXT); INSERT INTO scores VALUES('x')", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = dir.path / "events.db";
    Sql(file, c.sql, c.logOnly);
    if (c.logOnly) {
      // Without a log left on disk, this case would test no more than an ordinary foreign table.
      ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    }
    // Taken before Open as the figure to compare with later. The third case gives 3: events,
    // scores and the sqlite_sequence table SQLite adds for AUTOINCREMENT.
    const long long objects = Count(file, "SELECT count(*) FROM sqlite_master");
    std::vector<std::string> reports;
    {
      auto outbox = OutboxAnalytics::Open(file, nullptr, [&](const std::string& m) { reports.push_back(m); });
      EXPECT_TRUE(outbox->IsPersistent());
      outbox->LogEvent("level_01_1");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("\"" + file.string() + "\" is another program's database", 0), 0u) << reports[0];
    // Listed before Count opens the kept file, because reading a database in WAL mode can create
    // companion files whose names share this prefix.
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().rfind("events.db.corrupt-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(reports[0].find("kept as \"" + aside[0].string() + "\""), std::string::npos) << reports[0];
    // In the log-only case the row was written to the log, so finding it here shows that the log's
    // content was kept too.
    EXPECT_EQ(Count(aside[0], "SELECT count(*) FROM scores"), 1) << "its own data kept";
    EXPECT_EQ(Count(aside[0], "SELECT count(*) FROM sqlite_master"), objects) << "nothing written into it";
    ASSERT_EQ(ReadAll(file).size(), 1u);
  }
}

TEST(OutboxAnalytics, ItsOwnOutboxIsOpenedAgainAsItIs) {
  TempDir dir;
  const fs::path file = dir.path / "events.db";
  std::vector<std::string> reports;
  // The outbox closes at the end of each pass, so the second pass opens the file the first one
  // left. Two rows at the end mean it was added to, not replaced.
  for (int run = 0; run < 2; ++run) {
    auto outbox = OutboxAnalytics::Open(file, nullptr, [&](const std::string& m) { reports.push_back(m); });
    outbox->LogEvent("run_" + std::to_string(run));
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(ReadAll(file).size(), 2u);
}

// Making a new outbox waits for no disk flush (it was five, before the game's first
// frame): the file is put on the disk beside the game, and takes events at once.
TEST(OutboxAnalytics, ANewOutboxIsMadeWithoutWaitingForTheDisk) {
  TempDir dir;
  const fs::path file = dir.path / "events.db";
  std::vector<std::string> reports;
  {
    // Must exist before Open, so that flushes made while creating the file are counted.
    testsupport::SyncCounter syncs;
    auto outbox = OutboxAnalytics::Open(file, nullptr, [&](const std::string& m) { reports.push_back(m); });
    ASSERT_TRUE(outbox->IsPersistent());
    outbox->LogEvent("first");
    // Read while the outbox is still open, so flushes made by closing it do not count.
    EXPECT_EQ(syncs.Take(), 0) << "making the outbox waited for the disk";
  }
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(ReadAll(file).size(), 1u);
}
