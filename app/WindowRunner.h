#pragma once

#include "app/Options.h"

namespace app {

// Plays the game in a desktop window on the real clock until the player closes it, the
// game quits, or --seconds pass. Without a display it says so, suggests --headless and
// returns 1.
int RunWindow(const Options& options);

}  // namespace app
