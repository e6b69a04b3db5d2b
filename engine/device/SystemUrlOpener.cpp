#include "engine/device/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/device/UrlPolicy.h"

extern char** environ;

namespace engine {

bool SystemUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Not waited for: the opener outlives the call; reap it so no zombie stays.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace engine
