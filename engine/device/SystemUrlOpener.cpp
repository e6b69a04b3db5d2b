#include "engine/device/SystemUrlOpener.h"

#include "engine/device/UrlPolicy.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace engine {

// In a page the browser opens it, in a new tab; "noopener" keeps that tab from reaching
// back into the game's page.
bool SystemUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  // The braces hold JavaScript, which the formatter would break.
  // clang-format off
  return EM_ASM_INT({ return window.open(UTF8ToString($0), "_blank", "noopener") !== undefined ? 1 : 0; },
                    url.c_str()) != 0;
  // clang-format on
}

}  // namespace engine
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

bool SystemUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The opener may run for a while (it hands the address to a browser); the game does
  // not wait for it, but someone must collect its exit or it stays a zombie.
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread to spare: collect it now rather than leave it behind.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return true;
}

}  // namespace engine
#endif
