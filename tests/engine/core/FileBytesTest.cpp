/*
 * Checks that ReadFileBytes returns a file's exact bytes, replaces the old contents of the output
 * string, and tells the kinds of failure apart. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FileBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::MakeTempFolder("rs-filebytes");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { testsupport::RemoveFolder(dir_); }
  fs::path Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(FileBytesTest, ReadsEveryByteAndReplacesWhatWasThere) {
  // Larger than one read chunk, with bytes a text read would mangle.
  std::string bytes(200000, 'x');
  // A zero byte would end a C string, and a text-mode read may change \r\n on some platforms.
  bytes[0] = '\0';
  bytes[1] = '\r';
  bytes[2] = '\n';
  bytes.back() = '\xff';
  std::string out = "stale";
  EXPECT_EQ(engine::ReadFileBytes(Write("big.bin", bytes), out), engine::FileRead::Ok);
  EXPECT_EQ(out, bytes);

  // An empty file is a success, and it still clears the bytes of the previous read.
  EXPECT_EQ(engine::ReadFileBytes(Write("empty", ""), out), engine::FileRead::Ok);
  EXPECT_EQ(out, "");
}

TEST_F(FileBytesTest, SaysWhichStepFailed) {
  std::string out = "stale";
  EXPECT_EQ(engine::ReadFileBytes(dir_ / "missing", out), engine::FileRead::NotFound);
  EXPECT_EQ(out, "");
  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(engine::ReadFileBytes(dir_ / "folder", out), engine::FileRead::IsFolder);

  const fs::path file = Write("ten", "0123456789");
  // The limit is inclusive: ten bytes pass with 10 and fail with 9, and the failure leaves no
  // partial text behind.
  EXPECT_EQ(engine::ReadFileBytes(file, out, 10), engine::FileRead::Ok);
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(engine::ReadFileBytes(file, out, 9), engine::FileRead::TooLarge);
  EXPECT_EQ(out, "");
}

}  // namespace
