#pragma once

#include "app/Options.h"

namespace app {

// Runs the game on a virtual clock, as fast as the CPU allows; with a script, under it.
int RunHeadless(const Options& options);

}  // namespace app
