#pragma once
// Pictures of the game as the player sees it, for player scripts and bug reports.

#include <string>

#include "engine/core/World.h"

namespace app {

// A name a screenshot may be saved under: a plain file name, nothing that reaches into
// another folder. False with the reason in `error` otherwise.
bool IsPlainFileName(const std::string& name, std::string& error);

// Renders the world's current frame and writes it to dir/name.png ("name" may already end
// in ".png"); an empty dir is the current folder, a missing one is created. The file is
// written whole or not at all. False with `error` set when it cannot be.
// The most pixels a screenshot is drawn with (4096x4096, 64 MiB of pixels): drawing,
// reading back and encoding take several copies, which a screen at the renderer's limit
// (16384x16384) would make gigabytes.
constexpr long long kMaxScreenshotPixels = 4096LL * 4096;
// False with the reason when a screen of that size is too large to take screenshots of.
bool ScreenshotFits(long long width, long long height, std::string& error);

bool TakeScreenshot(engine::World& world, const std::string& dir, const std::string& name, std::string& error);

}  // namespace app
