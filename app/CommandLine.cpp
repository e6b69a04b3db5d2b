#include "app/CommandLine.h"

#include <cstdio>

namespace app {
int Main(int, char**) {
  std::puts("riddlestage");
  return 0;
}
}  // namespace app
