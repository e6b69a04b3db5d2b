#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/StageFit.h"

namespace fs = std::filesystem;

namespace {

// A notched tall phone, a tablet, and a small phone of the reference's shape.
const stagefit::Shape kShapes[] = {
    {"tall phone", "1080x2340", "420", "0,0,1080,2250"},
    {"tablet", "1536x2048", "264", "0,0,1536,2048"},
    {"small phone", "720x1280", "320", "0,0,720,1280"},
};

fs::path TempFolder(const std::string& what) {
  const fs::path p = fs::temp_directory_path() / ("rs_fit_" + std::to_string(::getpid()) + "_" + what);
  fs::remove_all(p);
  return p;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

class ShippedStageFit : public ::testing::TestWithParam<stagefit::Shape> {};

// Every stage of every level the level list names fits the screen: nothing cut at an
// edge, nothing over anything else.
TEST_P(ShippedStageFit, EveryStageFitsTheScreen) {
  const stagefit::Shape& shape = GetParam();
  const fs::path data = TempFolder(std::string("shipped_") + shape.screen);
  std::string error;
  const auto faults = stagefit::CheckEveryStage(RS_CONTENT_DIR, shape, data, error);
  ASSERT_TRUE(error.empty()) << error;
  EXPECT_TRUE(faults.empty()) << Lines(faults);
  std::error_code ec;
  fs::remove_all(data, ec);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedStageFit, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string n = info.param.screen;
  for (char& c : n)
    if (c == 'x') c = '_';
  return "screen_" + n;
});

// The check finds what a designer gets wrong: the shipped content with one level of
// faulty stages in place of its list.
TEST(StageFitCheck, FindsPropsCutAtTheEdgeAndCoveringTheQuestionOrTheAnswers) {
  const fs::path content = TempFolder("content");
  fs::copy(RS_CONTENT_DIR, content, fs::copy_options::recursive);
  fs::copy_file(fs::path(RS_FIXTURES_DIR) / "fit" / "Crowded.json", content / "Levels" / "Crowded.json");
  std::ofstream(content / "Levels" / "LevelsContainer.json")
      << R"({ "type": "LevelsContainerSO", "fields": { "_levels": [ { "template": "Levels/Crowded.json" } ] } })";
  const fs::path data = TempFolder("crowded_data");
  std::string error;
  const auto faults = stagefit::CheckEveryStage(content.string(), kShapes[0], data, error);
  ASSERT_TRUE(error.empty()) << error;
  const std::string all = Lines(faults);
  const struct {
    const char* what;
    const char* line;
  } want[] = {
      {"a prop off the right edge", "Crowded stage 1 on 1080x2340: prop \"Stage1/FarRight\" is cut at the right edge"},
      {"a prop under the question",
       "Crowded stage 1 on 1080x2340: prop \"Stage1/OnTheQuestion\" overlaps question "
       "\"Stage1/QuestionCanvas/Question\""},
      {"a prop over the answers", "Crowded stage 2 on 1080x2340: prop \"Stage2/OnTheAnswers\" overlaps answer"},
  };
  for (const auto& w : want) EXPECT_NE(all.find(w.line), std::string::npos) << w.what << "\n" << all;
  // The well-placed prop of stage 2 is not reported.
  EXPECT_EQ(all.find("\"Stage2/Fine\""), std::string::npos) << all;
  std::error_code ec;
  fs::remove_all(content, ec);
  fs::remove_all(data, ec);
}

}  // namespace
