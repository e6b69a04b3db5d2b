#pragma once
// `riddlestage skeleton FILE`: what a skeleton export holds, for artists checking one.

#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// `args` follow the word "skeleton". Prints the bone, slot and skin counts and one line
// per animation, "NAME DURATION", sorted by name. 0 when the file reads cleanly, 1 when
// it has errors (each "file: /pointer: message"), 2 for a wrong command line.
int RunSkeletonCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
