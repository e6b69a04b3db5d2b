/*
 * Writes three events into an outbox file through the engine's own class, then runs the program's
 * events command on that folder inside the test process and compares the printed text exactly. The
 * writer must be gone before the command opens the same file. The later steps reuse the folder for
 * the name filter, an empty folder, a broken file and a refused option.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "engine/services/OutboxAnalytics.h"

namespace {

// Captures what the command prints, so a caller can compare it. The program name goes in before
// the pointers are taken, because a later insert would move the strings that argv points into.
int RunCli(std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), "riddlestage");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  const int rc = app::Main(static_cast<int>(argv.size()), argv.data());
  const std::string printed = testing::internal::GetCapturedStdout();
  if (out) *out = printed;
  return rc;
}

}  // namespace

TEST(EventsCommand, PrintsTheOutboxAsJsonLinesOldestFirst) {
  const auto dir = std::filesystem::temp_directory_path() / ("rs-events-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    // The fixed clock makes the printed times predictable, and the enclosing block destroys the
    // outbox before the command reads its file.
    auto outbox = engine::OutboxAnalytics::Open(dir / app::kEventsFile, nullptr, nullptr,
                                                [] { return std::string("2026-12-23T10:00:00.000Z"); });
    outbox->LogEvent("level_01_1");
    outbox->LogEvent("ad_impression", {{"ad_platform", "AppLovin", 0, false}, {"value", "", 0.002, true}});
    outbox->LogEvent("level_01_2");
  }
  std::string out;
  ASSERT_EQ(RunCli({"events", "--data", dir.string()}, &out), 0);
  EXPECT_EQ(out,
            "{\"id\":1,\"at\":\"2026-12-23T10:00:00.000Z\",\"name\":\"level_01_1\",\"params\":{}}\n"
            "{\"id\":2,\"at\":\"2026-12-23T10:00:00.000Z\",\"name\":\"ad_impression\","
            "\"params\":{\"ad_platform\":\"AppLovin\",\"value\":0.002}}\n"
            "{\"id\":3,\"at\":\"2026-12-23T10:00:00.000Z\",\"name\":\"level_01_2\",\"params\":{}}\n");
  // The filter keeps the stored id, so the single match still prints as 3.
  ASSERT_EQ(RunCli({"events", "--data", dir.string(), "--name", "level_01_2"}, &out), 0);
  EXPECT_EQ(out, "{\"id\":3,\"at\":\"2026-12-23T10:00:00.000Z\",\"name\":\"level_01_2\",\"params\":{}}\n");

  // A folder without an outbox has no events; a file that is not one is an error.
  const auto empty = dir / "empty";
  std::filesystem::create_directories(empty);
  ASSERT_EQ(RunCli({"events", "--data", empty.string()}, &out), 0);
  EXPECT_EQ(out, "");
  std::ofstream(empty / app::kEventsFile) << "garbage that is not a database at all, not even close\n";
  EXPECT_EQ(RunCli({"events", "--data", empty.string()}), 1);
  // Status 2 marks a refused command line, while unreadable data gives 1.
  EXPECT_EQ(RunCli({"events", "--content", "x"}), 2);
  std::filesystem::remove_all(dir);
}
