/*
 * Saves frames of a small world through app::TakeScreenshot and checks the result on disk: which
 * names are refused, what the PNG holds, and how folder problems are reported. Files go to a
 * folder below the test's root that the fixture names but does not create, so a test can tell
 * whether the call made it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/Screenshot.h"
#include "engine/render/Picture.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

class ScreenshotTest : public RenderTest {
 protected:
  // The base set-up must run first, as root and the world come from it. The single green pixel in
  // the lower-left corner of a red frame would reveal rows or columns written in reverse.
  void SetUp() override {
    RenderTest::SetUp();
    out = root / "shots";
    AddImage(MakeFullRect("Red", MakeCanvas()->transform()), {1, 0, 0, 1});
    AddImage(MakeRect("Green", world->FindByPath("Canvas")->transform(), {0, 0}, {1, 1}), {0, 1, 0, 1});
  }
  std::filesystem::path out;
};

TEST_F(ScreenshotTest, RefusesNamesThatAreNotPlainFileNames) {
  for (const char* name : {"", "../escape", "sub/shot", "/tmp/shot", "..", ".", "a..b", "back\\slash", "tab\tname"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(app::TakeScreenshot(*world, out.string(), name, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(out)) << "nothing is written, not even the folder";
  EXPECT_FALSE(std::filesystem::exists(root / "escape.png"));
}

TEST_F(ScreenshotTest, WritesTheFrameAsAPngInTheFolder) {
  for (const char* name : {"home", "home2.png"}) {
    SCOPED_TRACE(name);
    std::string error;
    ASSERT_TRUE(app::TakeScreenshot(*world, out.string(), name, error)) << error;
    // The extension is added when it is missing and not doubled when it is there.
    const auto file = out / (std::string(name) == "home" ? "home.png" : "home2.png");
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    Picture back;
    ASSERT_TRUE(Picture::Load(file, Sprite::Format::Png, 0, back, error)) << error;
    ASSERT_EQ(back.width, kWidth);
    ASSERT_EQ(back.height, kHeight);
    // Picture rows run from the top, so the bottom row is kHeight - 1.
    const uint8_t* p = back.At(0, kHeight - 1);
    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), kGreen) << "the lower-left pixel";
    p = back.At(kWidth - 1, 0);
    EXPECT_EQ((Rgba{p[0], p[1], p[2], p[3]}), kRed);
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(out)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"home.png", "home2.png"})) << "no partial files left behind";
}

TEST_F(ScreenshotTest, ReportsAFolderItCannotWriteTo) {
  std::filesystem::create_directories(root);
  std::ofstream(root / "file") << "x";
  std::string error;
  EXPECT_FALSE(app::TakeScreenshot(*world, (root / "file").string(), "shot", error));
  EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
  // Emptied so that the last check cannot pass on the message of the first call.
  error.clear();
  EXPECT_FALSE(app::TakeScreenshot(*world, (root / "file" / "below").string(), "shot", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ScreenshotTest, AnEmptyFolderMeansTheCurrentOne) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(root);
  std::string error;
  const bool ok = app::TakeScreenshot(*world, "", "here", error);
  // The current folder belongs to the whole process. It is put back before the assertions, because
  // a failed ASSERT_TRUE leaves the test at once.
  std::filesystem::current_path(before);
  ASSERT_TRUE(ok) << error;
  EXPECT_TRUE(std::filesystem::is_regular_file(root / "here.png"));
}

}  // namespace
}  // namespace engine::rendertest
