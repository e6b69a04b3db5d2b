/*
 * Puts a shell script named xdg-open first on PATH, opens five addresses through it and waits
 * until the script has logged them and no ended child is left uncollected. Process states are read
 * from /proc, so the test needs Linux.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/device/SystemUrlOpener.h"

namespace {

namespace fs = std::filesystem;

// Children of this process that have ended and were not collected.
int Zombies() {
  int count = 0;
  const std::string me = std::to_string(getpid());
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename().string();
    // Entries with all-digit names are processes; the rest of /proc is skipped.
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    // The process may have ended since the listing.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold spaces, so read after the last ')'.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    std::string ppid;
    std::istringstream rest(line.substr(close + 1));
    // From "41 (a b) Z 7" this reads state Z and parent 7.
    rest >> state >> ppid;
    if (state == 'Z' && ppid == me) ++count;
  }
  return count;
}

TEST(SystemUrlOpenerTest, HandsTheAddressToTheOpenerAndCollectsEveryChild) {
  const fs::path dir = fs::temp_directory_path() / ("rs-opener-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path opener = dir / "xdg-open";
  {
    std::ofstream script(opener);
    // Appending lets several scripts running at once each add a line.
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir / "opened").string() << "'\n";
  }
  fs::permissions(opener, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied, because setenv may invalidate the pointer getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir.string() + ":" + saved).c_str(), 1);

  engine::SystemUrlOpener urls;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(urls.Open("https://example.com/" + std::to_string(i)));
  EXPECT_FALSE(urls.Open("file:///etc/passwd")) << "only web and store addresses";

  // The openers end at once; their exits are collected on the side.
  int lines = 0;
  // At most 500 tries with 10 ms pauses, about 5 seconds. Both conditions are needed, since a
  // script writes its line before it exits.
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream in(dir / "opened");
    std::string l;
    lines = 0;
    while (std::getline(in, l)) ++lines;
    if (lines == 5 && Zombies() == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(lines, 5);
  EXPECT_EQ(Zombies(), 0);
  fs::remove_all(dir);
}

}  // namespace
