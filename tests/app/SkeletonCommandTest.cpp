// `riddlestage skeleton FILE`: counts, then animations sorted by name with durations.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SkeletonCommand.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

namespace {

// The exit status and the two text streams of one run, kept apart so that a test can tell results
// from messages.
struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunOn(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = app::RunSkeletonCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// The process id in the name keeps parallel runs apart. The stream is a temporary that closes at
// the end of its statement, so the text is written out before the path is returned.
std::string WriteTemp(const std::string& name, const std::string& text) {
  const auto file = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
  std::ofstream(file) << text;
  return file.string();
}

// Skipped features are a notice on the error stream, not a failure: the status stays 0 and the
// output complete.
TEST(SkeletonCommand, PrintsCountsThenAnimationsByName) {
  const std::string file = WriteTemp("Arm.json", engine::skeletontest::kArm38);
  const Outcome r = RunOn({file});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "bones 5\nslots 1\nskins 1\nease 1.5000\nshear 1.0000\nstep 3.2500\nturn 2.5000\n");
  EXPECT_EQ(r.err, file + ": skipped what the engine does not draw or animate: IK timelines\n");
  std::filesystem::remove(file);
}

// Status 1 means the file could not be used and 2 that the number of arguments was wrong; asking
// for help counts as success.
TEST(SkeletonCommand, ErrorsAndWrongCommandLines) {
  const std::string file = WriteTemp("Bad.json", R"({ "bones": [ { "name": "a", "parent": "b" } ] })");
  Outcome r = RunOn({file});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, file + ": /bones/0/parent: parent bone \"b\" does not exist\n");
  std::filesystem::remove(file);

  r = RunOn({"/no/such/file.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "/no/such/file.json: the file was not found\n");
  EXPECT_EQ(RunOn({}).status, 2);
  EXPECT_EQ(RunOn({"a.json", "b.json"}).status, 2);
  EXPECT_EQ(RunOn({"--help"}).status, 0);
}

}  // namespace
