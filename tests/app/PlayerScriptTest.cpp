#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/PlayerScript.h"

namespace {

TEST(PlayerScriptTest, ParsesCommandsCommentsAndQuotedText) {
  app::PlayerScript s;
  std::string error;
  ASSERT_TRUE(s.Parse("x.play", "# intro\n\nwait 1.5\nexpect text A/B \"Level 1\"  # trailing\nanswer right\n", error))
      << error;
  ASSERT_EQ(s.commands().size(), 3u);
  EXPECT_EQ(s.commands()[1].line, 4);
  EXPECT_EQ(s.commands()[1].args, (std::vector<std::string>{"text", "A/B", "Level 1"}));
}

TEST(PlayerScriptTest, RejectsBadScriptsBeforeRunningWithFileAndLine) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"wait 1\nfly away\n", "x.play:2: unknown command \"fly\""},
      {"wait\n", "x.play:1: \"wait\" takes 1 arguments, found 0"},
      {"wait soon\n", "x.play:1: \"wait\" takes seconds, found \"soon\""},
      {"expect colour red\n", "x.play:1: expect takes"},
      {"expect active A maybe\n", "x.play:1: expect takes"},
      {"expect text A \"open\n", "x.play:1: unterminated quoted text"},
  };
  for (auto& c : cases) {
    app::PlayerScript s;
    std::string error;
    EXPECT_FALSE(s.Parse("x.play", c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.want, 0), 0u) << "got: " << error;
  }
}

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
      {{"--seconds"}, false, "--seconds needs a value"},
      {{"--seed", "1.5"}, false, "--seed takes a whole number"},
      {{"--script", "a.play"}, true, ""},  // in the window too
      {{"--screen", "1080x2340", "--dpi", "420", "--safe-area", "0,0,1080,2250"}, true, ""},
      {{"--screen", "1080"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--screen", "0x100"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--screen", "10.5x100"}, false, "--screen takes WIDTHxHEIGHT"},
      {{"--dpi", "0"}, false, "--dpi takes a positive number"},
      {{"--safe-area", "0,0,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--safe-area", "0,-1,100,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--safe-area", "0,0,0,100"}, false, "--safe-area takes X,Y,WIDTH,HEIGHT"},
      {{"--screen", "100x200", "--safe-area", "0,10,100,200"}, false,
       "--safe-area 0,10,100,200 reaches outside the 100x200 screen"},
      {{"stray"}, false, "unexpected argument: stray"},
  };
  for (auto& c : cases) {
    std::string error;
    auto o = app::ParseOptions(c.args, error);
    EXPECT_EQ(o.has_value(), c.ok) << (c.args.empty() ? "" : c.args[0]);
    if (!c.ok) {
      EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
  }
  std::string error;
  auto o = app::ParseOptions({"--headless", "--seconds", "2.5", "--seed", "7"}, error);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_EQ(o->seed, 7u);
  EXPECT_EQ(app::ParseOptions({"check", "--help"}, error)->command, app::Options::Command::Help);
}

}  // namespace
