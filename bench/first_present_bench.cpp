// From process start to the first frame in the window: the game, with a fresh data folder,
// against the smallest SDL2 program (bench/tools/smallest_sdl.cpp) in a window of the same
// size, on the same display, in the same run. Each is timed from just before it is spawned
// to its "first present" line on stdout; both close right after that line, outside the
// figure. Needs a display (scripts/bench gives it a virtual one where there is none).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folder of this program, where the game and smallest_sdl are built too.
fs::path Bin() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

struct Launch {
  bool ok = false;
  std::string line;    // the "first present" line, or what went wrong
  double seconds = 0;  // spawn to that line
};

// Spawns `args` with stdout on a pipe and waits for a line starting "first present"; then
// reads the rest and reaps the process (the caller pauses the timing for that).
class Spawned {
 public:
  explicit Spawned(std::vector<std::string> args) : args_(std::move(args)) {}
  ~Spawned() { Reap(); }

  // True once the line came; false with `what` when the process ended without it.
  bool WaitForFirstPresent(std::string& what) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      what = "no pipe";
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
      pid_ = -1;
      what = "cannot start " + args_[0];
      return false;
    }
    std::string text;
    char buf[4096];
    for (;;) {
      for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        if (text.compare(at, 13, "first present") == 0) {
          what = text.substr(at, end - at);
          return true;
        }
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) break;
      text.append(buf, static_cast<size_t>(n));
    }
    what = args_[0] + " ended without showing a frame" + (text.empty() ? "" : ": " + text.substr(0, 200));
    return false;
  }

  // Reads to the end and waits for the exit; true when it exited with 0.
  bool Reap() {
    if (out_ >= 0) {
      char buf[4096];
      while (read(out_, buf, sizeof buf) > 0) {
      }
      close(out_);
      out_ = -1;
    }
    if (pid_ < 0) return ok_;
    int status = 0;
    ok_ = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    pid_ = -1;
    return ok_;
  }

 private:
  std::vector<std::string> args_;
  pid_t pid_ = -1;
  int out_ = -1;
  bool ok_ = false;
};

const fs::path& DataFolder() {
  static const fs::path dir = fs::temp_directory_path() / "rs-bench-first-present" / "data";
  return dir;
}

std::vector<std::string> GameArgs() {
  return {(Bin() / "riddlestage").string(),
          "--content",
          std::string(RS_SOURCE_DIR) + "/content",
          "--data",
          DataFolder().string(),
          "--fresh-data",
          "--seconds",
          "0",
          "--first-present"};
}

// The game's window as it opens on this display ("WxH"), from one launch outside the figures
// (which also brings the files into the page cache for both programs alike).
const std::optional<std::string>& GameWindowSize(std::string& error) {
  static std::optional<std::string> size = [&]() -> std::optional<std::string> {
    Spawned game(GameArgs());
    std::string line;
    if (!game.WaitForFirstPresent(line)) {
      error = line;
      return std::nullopt;
    }
    game.Reap();
    return line.substr(line.rfind(' ') + 1);
  }();
  if (!size && error.empty()) error = "the game showed no first frame";
  return size;
}

// One benchmark: `args` launched and timed to its first present, the data folder removed
// before each launch when `freshData`.
void TimeFirstPresent(benchmark::State& state, const std::vector<std::string>& args, bool freshData) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run (scripts/bench does)");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (freshData) fs::remove_all(DataFolder());
    Spawned run(args);
    std::string line;
    state.ResumeTiming();
    const bool shown = run.WaitForFirstPresent(line);
    state.PauseTiming();
    if (!shown || !run.Reap()) {
      state.SkipWithError((shown ? args[0] + " did not close cleanly" : line).c_str());
      break;
    }
    state.ResumeTiming();
  }
}

void BM_SmallestSdlFirstPresent(benchmark::State& state) {
  std::string error;
  const auto& size = GameWindowSize(error);
  if (!size) {
    state.SkipWithError(error.c_str());
    return;
  }
  TimeFirstPresent(state, {(Bin() / "smallest_sdl").string(), "--size", *size}, false);
  state.SetLabel(*size);
}
BENCHMARK(BM_SmallestSdlFirstPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_GameFirstPresent(benchmark::State& state) {
  std::string error;
  const auto& size = GameWindowSize(error);
  if (!size) {
    state.SkipWithError(error.c_str());
    return;
  }
  TimeFirstPresent(state, GameArgs(), true);
  state.SetLabel(*size);
}
BENCHMARK(BM_GameFirstPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
