#pragma once
// Plays every level the content's level list names, stage by stage, headless on one
// screen shape, and checks the layout of each stage once its answers are up: every prop,
// answer, question and game-screen control lies inside what the screen shows (the safe
// area above the banner), and none covers another. Props may overlap each other (a
// cloud in front of a star is a riddle); nothing else may. It works on the layout's
// rectangles, the world's drawn through the camera, not on pixels.

#include <filesystem>
#include <string>
#include <vector>

namespace stagefit {

struct Shape {
  const char* name;
  const char* screen;  // WxH
  const char* dpi;
  const char* safeArea;  // X,Y,W,H from the lower left
};

// One line per fault: "Level03 stage 2 on 1080x2340: ..."; empty when every stage fits.
// `error` says why the game did not start (then the result is empty too).
std::vector<std::string> CheckEveryStage(const std::string& contentDir, const Shape& shape,
                                         const std::filesystem::path& dataDir, std::string& error);

}  // namespace stagefit
