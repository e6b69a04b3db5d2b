/*
 * Writes small content trees into a temporary folder and checks what ContentLoader::ReadProject
 * makes of them. A good Project.json fills the Project, and a missing one leaves the defaults,
 * whose first scene must still exist. A bad one returns false with a single error and leaves the
 * first scene as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "tests/support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testsupport::MakeTempFolder("rs-project");
    // A failed ASSERT here also skips the test body, so nothing is written relative to an empty
    // root.
    ASSERT_FALSE(root.empty());
    Write("Scenes/Game.json", R"({"objects": []})");
    // A folder with a scene's name, for the case where the path exists but is not a file.
    fs::create_directories(root / "Scenes/Folder.json");
  }
  void TearDown() override { testsupport::RemoveFolder(root); }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test reads it.
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  fs::path root;
};

TEST_F(ProjectTest, ReadsTheLaunchRecord) {
  Write("Project.json", R"({"firstScene": "Scenes/Game.json", "screenSize": [720, 1280]})");
  Project p;
  ContentErrors errors;
  ASSERT_TRUE(ContentLoader::ReadProject(root, p, errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(p.firstScene, "Scenes/Game.json");
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(p.screenSize, (Vector2{720, 1280}));
}

TEST_F(ProjectTest, WithoutAFileTheDefaultsNeedTheirFirstScene) {
  Project p;
  ContentErrors errors;
  EXPECT_FALSE(ContentLoader::ReadProject(root, p, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "Project.json");
  EXPECT_NE(errors[0].message.find("Scenes/Home.json"), std::string::npos) << errors[0].message;

  // Supplying the default scene is enough: Project.json is still absent and the same read now
  // succeeds.
  Write("Scenes/Home.json", R"({"objects": []})");
  errors.clear();
  EXPECT_TRUE(ContentLoader::ReadProject(root, p, errors));
  EXPECT_EQ(p.firstScene, "Scenes/Home.json");
}

// Each bad file gives exactly one error, at the value that is wrong, and changes nothing.
TEST_F(ProjectTest, ErrorsNameTheFileAndThePointer) {
  struct Case {
    const char* json;
    // The JSON pointer of the wrong value; empty where the document as a whole is at fault.
    const char* pointer;
    const char* says;
  } cases[] = {
      {R"({"firstScene": "Scenes/Nope.json"})", "/firstScene", "\"Scenes/Nope.json\" does not exist"},
      {R"({"firstScene": "Scenes/Folder.json"})", "/firstScene", "does not exist"},
      {R"({"firstScene": "../Scenes/Game.json"})", "/firstScene", "would leave the content root"},
      {R"({"firstScene": "/etc/passwd"})", "/firstScene", "absolute path"},
      {R"({"firstScene": 3})", "/firstScene", "expected a string"},
      {R"({"firstScene": "Scenes/Game.json", "screenSize": [0, 1920]})", "/screenSize", "above 0"},
      {R"({"firstScene": "Scenes/Game.json", "screenSize": "big"})", "/screenSize", "expected [x, y]"},
      {R"({"firstScene": "Scenes/Game.json", "title": "x"})", "/title", "unknown field \"title\""},
      {R"({"firstScene": "Scenes/Game.json",)", "", "malformed JSON"},
      {R"(["Scenes/Game.json"])", "", "JSON object"},
  };
  for (const Case& c : cases) {
    Write("Project.json", c.json);
    Project p;
    // A marker that none of the cases contains, so a partly applied read would show.
    p.firstScene = "unchanged";
    ContentErrors errors;
    EXPECT_FALSE(ContentLoader::ReadProject(root, p, errors)) << c.json;
    // The message is evaluated when the size is not 1, so a list that is not empty has an
    // errors[1] to print.
    ASSERT_EQ(errors.size(), 1u) << c.json << "\n" << (errors.empty() ? "" : errors[1].ToString());
    EXPECT_EQ(errors[0].file, "Project.json");
    EXPECT_EQ(errors[0].pointer, c.pointer) << c.json;
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << c.json << ": " << errors[0].message;
    EXPECT_EQ(p.firstScene, "unchanged");
  }
}

}  // namespace
