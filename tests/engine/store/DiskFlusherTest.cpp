#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

TEST_F(DiskFlusherTest, StoppingFinishesTheFlushAskedForAndNeverHangs) {
  const fs::path file = folder_ / "log";
  std::ofstream(file) << "written";
  for (int round = 0; round < 20; ++round) {
    engine::DiskFlusher flusher(file);
    if (round % 2) flusher.Request();
  }  // each destructor returns: the test would hang otherwise
  engine::DiskFlusher flusher(folder_ / "missing");
  flusher.Request();
}

}  // namespace
