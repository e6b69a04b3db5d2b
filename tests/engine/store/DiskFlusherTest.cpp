#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/DiskFlusher.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class DiskFlusherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::MakeTempFolder("rs-flusher");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { testsupport::RemoveFolder(folder_); }
  fs::path folder_;
};

TEST_F(DiskFlusherTest, FlushesWhatWasAskedAndSaysWhatFailed) {
  const fs::path file = folder_ / "log";
  engine::DiskFlusher flusher(file);
  flusher.Wait();  // nothing asked yet
  EXPECT_EQ(flusher.flushed() + flusher.failed(), 0u);

  flusher.Request();  // the file is not there yet: opened on use, so this one fails
  flusher.Wait();
  EXPECT_EQ(flusher.failed(), 1u);
  EXPECT_EQ(flusher.flushed(), 0u);

  std::ofstream(file) << "written";
  for (int i = 0; i < 50; ++i) flusher.Request();
  flusher.Wait();
  EXPECT_EQ(flusher.failed(), 1u);
  // Requests made while a flush runs are served together by the next one.
  EXPECT_GE(flusher.flushed(), 1u);
  EXPECT_LE(flusher.flushed(), 50u);
}

// What a new file was made of goes to the disk once, apart from the flushes: it is no
// flush of the file, and a path that cannot be synced is a failure like a flush's.
TEST_F(DiskFlusherTest, WhatANewFileWasMadeOfGoesToTheDiskOnceBesideTheFlushes) {
  const fs::path file = folder_ / "log";
  std::ofstream(file) << "written";
  std::ofstream(folder_ / "made") << "made";
  struct Case {
    const char* what;
    std::vector<fs::path> paths;
    std::uint64_t failed;
  };
  for (const Case& c : {Case{"a file and its folder", {folder_ / "made", folder_}, 0},
                        Case{"a file that is not there", {folder_ / "made", folder_ / "missing"}, 1}}) {
    SCOPED_TRACE(c.what);
    engine::DiskFlusher flusher(file);
    flusher.RequestOnce(c.paths);
    flusher.Wait();
    EXPECT_EQ(flusher.failed(), c.failed);
    EXPECT_EQ(flusher.flushed(), 0u);
    flusher.Request();
    flusher.Wait();
    EXPECT_EQ(flusher.flushed(), 1u);
    EXPECT_EQ(flusher.failed(), c.failed);
  }
  EXPECT_TRUE(engine::DiskFlusher::SyncNow({folder_ / "made", folder_}));
  EXPECT_FALSE(engine::DiskFlusher::SyncNow({folder_ / "missing"}));
}

TEST_F(DiskFlusherTest, StoppingFinishesTheFlushAskedForAndNeverHangs) {
  const fs::path file = folder_ / "log";
  std::ofstream(file) << "written";
  for (int round = 0; round < 20; ++round) {
    engine::DiskFlusher flusher(file);
    if (round % 2) flusher.Request();
  }  // each destructor returns: the test would hang otherwise
  engine::DiskFlusher flusher(folder_ / "missing");
  flusher.Request();
  flusher.RequestOnce({folder_, folder_ / "missing"});
}

}  // namespace
