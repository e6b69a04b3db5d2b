/*
 * Declares the entry point that turns argv into an exit code.
 */
#pragma once

namespace app {
int Main(int argc, char** argv);
}
