#pragma once
// Runs a program to its end, as the benchmarks launch the game and its baselines: its
// output where asked (an empty path is /dev/null; stderr to the same file as stdout
// shares it), and the CPU it used, its threads included.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rsbench {

// True when it ran and exited with 0.
inline bool RunToEnd(std::vector<std::string> args, const std::filesystem::path& out = {},
                     const std::filesystem::path& err = {}, char* const* env = environ, rusage* usage = nullptr) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  auto to = [&files](int fd, const std::filesystem::path& file) {
    if (file.empty())
      posix_spawn_file_actions_addopen(&files, fd, "/dev/null", O_WRONLY, 0);
    else
      posix_spawn_file_actions_addopen(&files, fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  };
  to(1, out);
  if (!err.empty() && err == out)
    posix_spawn_file_actions_adddup2(&files, 1, 2);
  else
    to(2, err);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), env);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) return false;
  int status = 0;
  rusage used{};
  const bool ran = wait4(pid, &status, 0, &used) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (usage) *usage = used;
  return ran;
}

}  // namespace rsbench
