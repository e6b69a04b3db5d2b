// Skeletons as content: pictures from an images folder or an atlas, errors of missing
// pictures, and the content check reading skeleton files as skeletons.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"

using namespace engine;
using namespace engine::skeletontest;
namespace fs = std::filesystem;

namespace {

// One small picture serves for both palm and fist, since the tests check which file is chosen, not
// what it shows.
const char* kSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10"/></svg>)";

// Tests write their content files under a fresh root, build a world over it with MakeWorld and
// then ask its loader for the skeleton. Load needs that world to exist.
class SkeletonContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // mkdtemp fills in the X characters in place, so it needs a writable string, and root is taken
    // from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "rs-skeleton-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    // The world goes before the folder it reads from. The error_code overload keeps a failed
    // removal from throwing.
    world.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // Replaces a file that already exists. The temporary stream closes at the end of the statement,
  // so the content is on file before the next call, and binary mode keeps the PNG bytes unchanged.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
  // A second call replaces the earlier world, so loading starts afresh with nothing remembered
  // from before.
  World& MakeWorld() {
    World::Options o;
    world = std::make_unique<World>(std::move(o));
    InstallEngine(*world, EngineConfig(root));
    return *world;
  }
  // Null means either that loading failed or that the resource is not a SkeletonData.
  SkeletonData* Load(const std::string& path, ContentErrors& errors) {
    return dynamic_cast<SkeletonData*>(world->Get<engine::ContentLoader>().LoadResource("skeleton", path, errors));
  }
  fs::path root;
  std::unique_ptr<World> world;
};

TEST_F(SkeletonContentTest, PicturesComeFromTheImagesFolder) {
  Write("Skeletons/Arm.json", kArm38);
  Write("Skeletons/images/palm.svg", kSvg);
  Write("Skeletons/images/fist.svg", kSvg);
  MakeWorld();
  ContentErrors errors;
  SkeletonData* data = Load("Skeletons/Arm.json", errors);
  ASSERT_TRUE(data) << errors.front().ToString();
  const RegionAttachment* palm = data->defaultSkin()->Find(0, "palm");
  ASSERT_TRUE(palm && palm->image);
  EXPECT_EQ(palm->image->path(), "Skeletons/images/palm.svg");
  // Loaded once per run: the same data again, and one warning line for the whole file.
  EXPECT_EQ(Load("Skeletons/Arm.json", errors), data);
  // Counts log lines, not skipped items: several skipped things in the file must share one line,
  // and the second Load must add none.
  int warnings = 0;
  for (auto& l : world->log().lines()) warnings += l.text.find("Skeletons/Arm.json: skipped") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(SkeletonContentTest, AMissingPictureIsAnErrorAtItsAttachment) {
  Write("Skeletons/Arm.json", kArm38);
  // The fist picture is left out on purpose; one missing picture is enough to make the whole load
  // return null.
  Write("Skeletons/images/palm.svg", kSvg);
  MakeWorld();
  ContentErrors errors;
  EXPECT_EQ(Load("Skeletons/Arm.json", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(),
            "Skeletons/Arm.json: /skins/0/attachments/palm/fist: no picture Skeletons/images/fist.png or .svg for "
            "attachment \"fist\"");
  // Reported once however often the file is asked for.
  ContentErrors again;
  // The failure is remembered: the result stays null, but the error list stays empty.
  EXPECT_EQ(Load("Skeletons/Arm.json", again), nullptr);
  EXPECT_TRUE(again.empty());
}

TEST_F(SkeletonContentTest, PicturesOutsideTheContentAreRefused) {
  std::string text = kArm41;
  // The 9 is the length of "./images/". If the text were not found, replace would throw. From
  // Skeletons, the first step up reaches the content root and the next two climb above it.
  text.replace(text.find("./images/"), 9, "../../../etc/");
  Write("Skeletons/Arm.json", text);
  MakeWorld();
  ContentErrors errors;
  EXPECT_EQ(Load("Skeletons/Arm.json", errors), nullptr);
  // Both pictures may be refused, so the number of errors is left open and just the first is read.
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].message, "picture \"palm\" lies outside the content folder");
}

TEST_F(SkeletonContentTest, AnAtlasBesideTheFileGivesRegions) {
  Write("Skeletons/Arm.json", kArm41);
  // A PNG header is all a sprite reads before drawing.
  const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    64,   0, 0, 0, 32};
  // The size is passed because the array contains zero bytes, at which a plain C string would
  // stop.
  Write("Skeletons/Arm.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
  Write("Skeletons/Arm.atlas",
        "Arm.png\nsize:64,32\nfilter:Linear,Linear\npalm\nbounds:0,0,20,10\n"
        "fist\nbounds:20,0,12,16\nrotate:90\n");
  MakeWorld();
  ContentErrors errors;
  SkeletonData* data = Load("Skeletons/Arm.json", errors);
  ASSERT_TRUE(data) << errors.front().ToString();
  const RegionAttachment* palm = data->defaultSkin()->Find(0, "palm");
  const RegionAttachment* fist = data->defaultSkin()->Find(0, "fist");
  ASSERT_TRUE(palm && fist);
  EXPECT_EQ(palm->image->path(), "Skeletons/Arm.png");
  // Upright: bottom-left corner at (u0, v1).
  EXPECT_FLOAT_EQ(palm->uvs[0], 0);
  // The region's bottom edge is at 10 on a page 32 high; v grows downwards from the top.
  EXPECT_FLOAT_EQ(palm->uvs[1], 10.0f / 32);
  // Indices 4 and 5 hold the corner opposite the first, here the right edge at 20 of 64.
  EXPECT_FLOAT_EQ(palm->uvs[4], 20.0f / 64);
  // Turned: 16 wide and 12 high on the page; the picture's bottom-left at the region's top-left.
  EXPECT_TRUE(fist->rotated);
  EXPECT_FLOAT_EQ(fist->uvs[0], 20.0f / 64);
  EXPECT_FLOAT_EQ(fist->uvs[1], 0);
  // The bounds give 12 by 16 before turning, so on the page the region spans 16 across: 20 + 16 =
  // 36 of 64.
  EXPECT_FLOAT_EQ(fist->uvs[4], 36.0f / 64);
  EXPECT_FLOAT_EQ(fist->uvs[5], 12.0f / 32);

  // The atlas now lacks fist. A new world is needed, because the earlier one would return the
  // skeleton it had already loaded.
  Write("Skeletons/Arm.atlas", "Arm.png\nsize:64,32\npalm\nbounds:0,0,20,10\n");
  MakeWorld();
  ContentErrors missing;
  EXPECT_EQ(Load("Skeletons/Arm.json", missing), nullptr);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].ToString(),
            "Skeletons/Arm.json: /skins/0/attachments/palm/fist: no region \"fist\" in Skeletons/Arm.atlas");
}

TEST_F(SkeletonContentTest, CheckReadsSkeletonFilesAsSkeletons) {
  Write("Skeletons/Good.json", R"({ "bones": [ { "name": "root" } ] })");
  // The bone at index 1 names a parent that no bone has, which gives the /bones/1/parent path in
  // the error.
  Write("Skeletons/Bad.json", R"({ "bones": [ { "name": "root" }, { "name": "leg", "parent": "hip" } ] })");
  // A project file and its first scene are supplied so that the check has nothing else to report,
  // and the single error must come from Bad.json.
  Write("Project.json", R"({ "firstScene": "Scenes/Main.json" })");
  Write("Scenes/Main.json", R"({ "objects": [] })");
  MakeWorld();
  ContentErrors errors;
  world->Get<engine::ContentLoader>().CheckAll(errors);
  ASSERT_EQ(errors.size(), 1u) << errors.front().ToString();
  EXPECT_EQ(errors[0].ToString(), "Skeletons/Bad.json: /bones/1/parent: parent bone \"hip\" does not exist");
}

}  // namespace
