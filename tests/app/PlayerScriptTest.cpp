/*
 * Checks the text front ends of the game: player scripts and command-line options. Scripts are
 * parsed without a world, and the tests look at the resulting commands, the error text or the
 * start scene merged into the options. Command lines go through ParseOptions directly, or through
 * app::Main where the exit status matters. One test holds the written documentation against the
 * command table, so a new or changed command needs its row there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/Options.h"
#include "app/PlayerScript.h"
#include "app/PlayerScriptCommands.h"

namespace {

TEST(PlayerScriptTest, ParsesCommandsCommentsAndQuotedText) {
  app::PlayerScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("x.play", "# intro\n\nwait 1.5\nexpect text A/B \"Level 1\"  # trailing\nanswer right\n", error))
      << error;
  ASSERT_EQ(s.commands().size(), 3u);
  EXPECT_EQ(s.commands()[1].line, 4);
  EXPECT_EQ(s.commands()[1].name, "expect text");
  // The quotes are dropped and the space inside them does not split the argument; the trailing
  // comment adds none.
  EXPECT_EQ(s.commands()[1].args, (std::vector<std::string>{"A/B", "Level 1"}));
}

// Every entry must fail in Parse itself, with a message that opens with the file name and the line
// of the offending command. Numbers are tried as non-numbers, infinities and values past the
// range, such as 2147483648, one more than a 32-bit int can hold.
TEST(PlayerScriptTest, RejectsBadScriptsBeforeRunningWithFileAndLine) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"wait 1\nfly away\n", "x.play:2: unknown command \"fly\""},
      {"wait\n", "x.play:1: \"wait\" takes 1 argument (wait S), found 0"},
      {"wait-until popup\n",
       "x.play:1: \"wait-until popup\" takes 1 to 2 arguments (wait-until popup ID [S]), found 0"},
      {"wait soon\n", "x.play:1: \"wait\" takes seconds from 0 to 86400 for S, found \"soon\""},
      {"wait 1e300\n", "x.play:1: \"wait\" takes seconds from 0 to 86400 for S, found \"1e300\""},
      {"wait inf\n", "x.play:1: \"wait\" takes seconds"},
      {"wait nan\n", "x.play:1: \"wait\" takes seconds"},
      {"wait-until popup wrong inf\n", "x.play:1: \"wait-until popup\" takes seconds"},
      {"background -1\n", "x.play:1: \"background\" takes seconds"},
      {"set Values/A.json 1e300\n", "x.play:1: \"set\" takes true, false or a whole number from -2147483648"},
      {"set Values/A.json 2147483648\n", "x.play:1: \"set\" takes true, false or a whole number"},
      {"set Values/A.json 1.5\n", "x.play:1: \"set\" takes true, false or a whole number"},
      {"tap-at 0.5 2\n", "x.play:1: \"tap-at\" takes a number from 0 to 1 for Y, found \"2\""},
      {"answer 0\n", "x.play:1: \"answer\" takes N (1 = the first shown), right or wrong"},
      {"answer 1e300\n", "x.play:1: \"answer\" takes N"},
      {"expect colour red\n", "x.play:1: expect takes: expect popup ID|none, expect text PATH \"TEXT\""},
      {"expect active A maybe\n", "x.play:1: \"expect active\" takes true or false for true|false, found \"maybe\""},
      {"expect text A \"open\n", "x.play:1: unterminated quoted text"},
      {"wait 1\nstart-scene Scenes/Home.json\n", "x.play:2: start-scene is a header: once, before the first command"},
      {"start-scene A.json\nstart-scene B.json\n", "x.play:2: start-scene is a header"},
      {"start-scene\n", "x.play:1: start-scene takes one scene path"},
  };
  for (auto& c : cases) {
    app::PlayerScript s;
    std::string error;
    EXPECT_FALSE(s.Parse("x.play", c.text, error)) << c.text;
    // rfind with position 0 matches at the start only, so it is a prefix test: an entry may give
    // just the front of a long message.
    EXPECT_EQ(error.rfind(c.want, 0), 0u) << c.text << "got: " << error;
  }
  app::PlayerScript s;
  std::string error;
  // The accepted side of the limits above: the longest wait, the smallest int, and both ends of
  // the 0 to 1 range for tap-at.
  EXPECT_TRUE(s.Parse("x.play", "wait 86400\nset Values/A.json -2147483648\ntap-at 0 1\nanswer 3\n", error)) << error;
}

TEST(PlayerScriptTest, AScriptNamesTheSceneItStartsOnUnlessTheCommandLineDoes) {
  app::PlayerScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("x.play", "# home first\nstart-scene Scenes/Home.json\nwait 1\n", error)) << error;
  // The start-scene header is kept apart from the commands, so wait is the one counted.
  EXPECT_EQ(s.commands().size(), 1u);
  app::Options o;
  EXPECT_EQ(s.WithStartScene(o).scene, "Scenes/Home.json");
  // A scene already set in the options wins over the script's header.
  o.scene = "Scenes/Game.json";
  EXPECT_EQ(s.WithStartScene(o).scene, "Scenes/Game.json");
  // Parsing again on the same object must forget the earlier header, or Scenes/Home.json would
  // still come back here.
  ASSERT_TRUE(s.Parse("y.play", "wait 1\n", error));
  EXPECT_EQ(s.WithStartScene(app::Options{}).scene, "") << "the project's first scene";
}

// A script or command line the runner refuses exits 2 before any world starts.
TEST(PlayerScriptTest, RefusedScriptsAndRunsExitWithStatusTwo) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rs-script-refused";
  // Makes a directory with a script's name, a path that exists but cannot be read as a script. It
  // also creates the parent that endless.play is written into.
  std::filesystem::create_directories(dir / "folder.play");
  std::ofstream(dir / "endless.play") << "wait 1e300\n";
  struct Case {
    std::vector<std::string> args;
  } cases[] = {
      {{"--headless", "--script", (dir / "folder.play").string()}},
      {{"--headless", "--script", (dir / "missing.play").string()}},
      {{"--headless", "--script", (dir / "endless.play").string()}},
      {{"--headless", "--seconds", "nan"}},
      {{"--headless", "--seconds", "inf"}},
      {{"--headless", "--seconds", "1e300"}},
  };
  for (auto& c : cases) {
    // Stands for the program name that argv starts with.
    std::vector<std::string> args = {"riddlestage"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so they are gathered after the last insert, which
    // could have moved them, and args must outlive the call to Main.
    for (auto& a : args) argv.push_back(a.data());
    EXPECT_EQ(app::Main(static_cast<int>(argv.size()), argv.data()), 2) << c.args.back();
  }
  std::filesystem::remove_all(dir);
}

// Each command's usage must appear in the document as a complete table cell in backticks, so a
// changed argument list fails here as well as a missing command.
TEST(PlayerScriptTest, TheDocumentationListsEveryCommand) {
  std::ifstream in(std::string(RS_CONTENT_DIR) + "/../docs/player-scripts.md");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string doc = ss.str();
  for (const app::ScriptCommand& c : app::ScriptCommands()) {
    std::string usage = app::ScriptUsage(c);
    // A bare bar would end the table cell, so true|false is looked up as true\|false. Stepping by
    // 2 passes the backslash and the bar; a smaller step would find the same bar again and never
    // end.
    for (size_t p = 0; (p = usage.find('|', p)) != std::string::npos; p += 2) usage.replace(p, 1, "\\|");
    EXPECT_NE(doc.find("| `" + usage + "` |"), std::string::npos) << usage;
  }
}

// Each entry gives the arguments, whether they parse, and how the error begins if they do not. The
// seed's limit is that of 32 unsigned bits, so 4294967296 is refused. A safe area must fit the
// screen: 0,10,100,200 ends at 10 + 200 = 210, past a height of 200.
TEST(OptionsTest, CommandLineTable) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    const char* errorStart;
  } cases[] = {
      {{}, true, ""},
      {{"play", "--headless", "--seconds", "2.5", "--seed", "7", "--dev-log"}, true, ""},
      {{"check", "--content", "c"}, true, ""},
      {{"--bogus"}, false, "unknown option: --bogus"},
      {{"check", "--headless"}, false, "unknown option for check: --headless"},
      {{"--seconds", "-1"}, false, "--seconds takes a non-negative number"},
      {{"--seconds", "nan"}, false, "--seconds takes a non-negative number of seconds up to 86400, not \"nan\""},
      {{"--seconds", "inf"}, false, "--seconds takes a non-negative number"},
      {{"--seconds", "86401"}, false, "--seconds takes a non-negative number"},
      {{"--seconds"}, false, "--seconds needs a value"},
      {{"--seed", "1.5"}, false, "--seed takes a whole number"},
      {{"--seed", "-1"}, false, "--seed takes a whole number"},
      {{"--seed", "4294967296"}, false, "--seed takes a whole number"},
      {{"--script", "a.play"}, true, ""},  // in the window too
      {{"--screen", "1080x2340", "--dpi", "420", "--safe-area", "0,0,1080,2250"}, true, ""},
      {{"--screen", "1080"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--screen", "0x100"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--screen", "10.5x100"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--dpi", "0"}, false, "--dpi takes a positive number"},
      {{"--safe-area", "0,0,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--safe-area", "0,-1,100,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--safe-area", "0,0,0,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--screen", "100x200", "--safe-area", "0,10,100,200"},
       false,
       "--safe-area 0,10,100,200 reaches outside the 100x200 screen"},
      {{"stray"}, false, "unexpected argument: stray"},
      {{"--headless", "--watch"}, true, ""},
      {{"check", "--watch"}, false, "unknown option for check: --watch"},
  };
  for (auto& c : cases) {
    std::string error;
    auto o = app::ParseOptions(c.args, error);
    // The first entry has no arguments, and back() on an empty vector is undefined, hence the
    // check.
    EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args.back());
    if (!c.ok) {
      EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
  }
  std::string error;
  // The largest seed that is still accepted, one below the refused entry in the table.
  auto o = app::ParseOptions({"--headless", "--seconds", "2.5", "--seed", "4294967295"}, error);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_EQ(o->seed, 4294967295u);
  auto help = app::ParseOptions({"check", "--help"}, error);
  // Help replaces the command, while helpFor remembers which command was asked about.
  EXPECT_EQ(help->command, app::Options::Command::Help);
  EXPECT_EQ(help->helpFor, app::Options::Command::Check);
  EXPECT_NE(app::UsageText(app::Options::Command::Play).find("--fresh-data"), std::string::npos);
  // Matches the table, where check refuses --headless: its usage must not offer it.
  EXPECT_EQ(app::UsageText(app::Options::Command::Check).find("--headless"), std::string::npos);
}

}  // namespace
