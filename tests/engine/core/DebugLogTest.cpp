/*
 * Checks how DebugLog stores lines in memory, makes room when it is full, and escapes text on its
 * way to a file. The memory copy keeps the text as written, while the file gets one printable line
 * per entry.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/DebugLog.h"

using engine::DebugLog;

TEST(DebugLog, KeepsLinesInOrderWithTheirLevels) {
  DebugLog log;
  log.Log("first");
  log.LogWarning("");
  log.LogError("third line");
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, "first");
  EXPECT_EQ(log.lines()[1].text, "");
  EXPECT_EQ(log.lines()[1].level, DebugLog::Level::Warning);
  EXPECT_EQ(log.lines()[2].text, "third line");
  EXPECT_EQ(log.lines()[2].level, DebugLog::Level::Error);
  // The match is on part of a line, here the middle of "third line".
  EXPECT_TRUE(log.Contains("rd li"));
  EXPECT_FALSE(log.Contains("fourth"));
  log.Clear();
  EXPECT_TRUE(log.lines().empty());
  log.Log("after");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "after");
}

// The first log is destroyed before the second is made, so text left in reused storage would show
// up here.
TEST(DebugLog, ALogStartsEmptyOnTheBuffersOfOneThatEnded) {
  {
    DebugLog ended;
    for (int i = 0; i < 10; ++i) ended.Log("old " + std::to_string(i));
  }
  DebugLog log;
  EXPECT_TRUE(log.lines().empty());
  log.Log("new");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text, "new");
  EXPECT_FALSE(log.Contains("old"));
}

TEST(DebugLog, AFullLogDropsItsOlderHalfAndKeepsTheRestIntact) {
  DebugLog log;
  for (size_t i = 0; i < DebugLog::kMaxLines; ++i) log.Log("line " + std::to_string(i));
  ASSERT_EQ(log.lines().size(), DebugLog::kMaxLines);
  log.Log("one more");
  const auto& lines = log.lines();
  ASSERT_EQ(lines.size(), DebugLog::kMaxLines / 2 + 1);
  EXPECT_EQ(lines.front().text, "line " + std::to_string(DebugLog::kMaxLines / 2));
  EXPECT_EQ(lines[lines.size() - 2].text, "line " + std::to_string(DebugLog::kMaxLines - 1));
  EXPECT_EQ(lines.back().text, "one more");

  // Full of text before the line count: as many lines go as make room.
  DebugLog big;
  const std::string quarter(DebugLog::kMaxText / 4, 'q');
  // Four quarters fill the text limit exactly. The fifth line pushes out a and b, which leaves c,
  // d and e.
  for (char c : {'a', 'b', 'c', 'd'}) big.Log(std::string(1, c) + quarter.substr(1));
  big.Log("e" + quarter.substr(1));
  ASSERT_EQ(big.lines().size(), 3u);
  EXPECT_EQ(big.lines()[0].text.substr(0, 2), "cq");
  EXPECT_EQ(big.lines()[2].text.substr(0, 2), "eq");
  EXPECT_EQ(big.lines()[2].text.size(), quarter.size());
  // A line longer than all the room there is keeps its start, alone.
  big.Log(std::string(DebugLog::kMaxText + 10, 'x'));
  ASSERT_EQ(big.lines().size(), 1u);
  EXPECT_EQ(big.lines()[0].text.size(), DebugLog::kMaxText);
  big.Log("small");
  // The cut line had taken all the room, so even a short one pushes it out.
  ASSERT_EQ(big.lines().size(), 1u);
  EXPECT_EQ(big.lines()[0].text, "small");
}

TEST(DebugLog, AFileGetsOneWholeVisibleLineWhateverTheTextHolds) {
  using namespace std::string_literals;
  // The process id keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("rs-debuglog-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::remove(file);
  {
    // The inner scope ends the log before the file is read back.
    DebugLog log;
    ASSERT_TRUE(log.OpenFile(file.string()));
    // The s suffix keeps the whole literal; as a plain C string it would end at the \0.
    log.LogError("unknown key \"a\0b\" in \xff\nforged line"s);
    EXPECT_EQ(log.lines()[0].text, "unknown key \"a\0b\" in \xff\nforged line"s);  // kept as written
  }
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The newline inside the text comes out as \x0a, so it cannot start a second line that looks
  // like an entry of its own.
  EXPECT_EQ(text.str(), "[error] unknown key \"a\\x00b\" in \\xff\\x0aforged line\n");
  std::filesystem::remove(file);
}
