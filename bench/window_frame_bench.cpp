// The CPU a frame of the game's window costs against the smallest SDL2 program showing a
// window of the same size (bench/tools/smallest_sdl), each launched as a child process
// on the display in $DISPLAY (scripts/bench gives it Xvfb where there is none). A child's
// CPU is its user and system time from wait4, Mesa's drawing threads included; startup
// is taken out by running each twice, a short and a long run, and dividing the
// difference in CPU by the difference in frames each run reports.
//   idle home: the game from launch, past the loading screen, then home standing still;
//   stage: a player script in the window taps Play and waits on the first stage, whose
//          animations play (every frame presented and paced, on the virtual clock).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// The window the game opens under a 1280x1024 desktop: 90 % of the height at the screen's
// shape (SdlWindow). The baseline opens the same size.
constexpr const char* kWindowSize = "518x922";
constexpr double kShortSeconds = 3, kLongSeconds = 9;

struct Run {
  double cpuSeconds = 0;
  long frames = -1;
  long drawn = -1;
};

fs::path BinDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path WorkDir() { return fs::temp_directory_path() / "rs-bench-window-frame"; }

// Runs `args` to its end with its output in a file; the CPU it used and the frame counts
// its output gives ("presented N frames" from the baseline, "Window: N frames, M drawn"
// from the game).
bool Launch(std::vector<std::string> args, Run& run, std::string& error) {
  const fs::path out = WorkDir() / "child.out";
  std::error_code gone;
  fs::remove(out, gone);  // a program that never started leaves no output to quote
  rusage usage{};
  if (!rsbench::RunToEnd(args, out, out, environ, &usage)) {
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    error = args[0] + " failed: " + text.str().substr(0, 400);
    return false;
  }
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  std::ifstream in(out);
  std::string line;
  static const std::regex presented(R"(presented (\d+) frames)"), window(R"(Window: (\d+) frames, (\d+) drawn)");
  std::smatch m;
  while (std::getline(in, line)) {
    if (std::regex_search(line, m, presented)) run.frames = std::stol(m[1]);
    if (std::regex_search(line, m, window)) {
      run.frames = std::stol(m[1]);
      run.drawn = std::stol(m[2]);
    }
  }
  if (run.frames < 0) {
    error = args[0] + " did not say how many frames it showed";
    return false;
  }
  return true;
}

using Command = std::vector<std::string> (*)(double seconds);

std::vector<std::string> Smallest(double seconds) {
  return {(BinDir() / "smallest_sdl").string(), "--size", kWindowSize, "--seconds", std::to_string(seconds)};
}

std::vector<std::string> Game(const std::vector<std::string>& more) {
  std::vector<std::string> args = {(BinDir() / "riddlestage").string(),     "--content",
                                   std::string(RS_SOURCE_DIR) + "/content", "--data",
                                   (WorkDir() / "data").string(),           "--fresh-data"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

std::vector<std::string> IdleHome(double seconds) { return Game({"--seconds", std::to_string(seconds)}); }

// The stage's frames: the script waits on the first stage for the run's seconds.
std::vector<std::string> Stage(double seconds) {
  const fs::path script = WorkDir() / ("stage-" + std::to_string(static_cast<int>(seconds * 1000)) + ".play");
  std::ofstream(script) << "wait-until active Canvas/Home/PlayButton 30\ntap Canvas/Home/PlayButton\n"
                           "wait-until answers 30\nwait "
                        << seconds << "\n";
  return Game({"--script", script.string()});
}

// CPU per frame over the frames the long run showed beyond the short one.
void Measure(benchmark::State& state, Command command) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under Xvfb (scripts/bench does)");
    return;
  }
  fs::create_directories(WorkDir());
  double frames = 0, drawn = 0, perFrame = 0;
  for (auto _ : state) {
    Run shortRun, longRun;
    std::string error;
    if (!Launch(command(kShortSeconds), shortRun, error) || !Launch(command(kLongSeconds), longRun, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const long n = longRun.frames - shortRun.frames;
    if (n <= 0) {
      state.SkipWithError("the long run showed no more frames than the short one");
      return;
    }
    perFrame = (longRun.cpuSeconds - shortRun.cpuSeconds) / static_cast<double>(n);
    state.SetIterationTime(perFrame);
    frames = static_cast<double>(n);
    drawn = longRun.drawn >= 0 ? static_cast<double>(longRun.drawn - shortRun.drawn) : frames;
  }
  state.counters["frames"] = frames;
  state.counters["drawn"] = drawn;
  state.counters["cpu_ms/frame"] = perFrame * 1e3;
}

void BM_SmallestSdlFrame(benchmark::State& state) { Measure(state, Smallest); }
void BM_WindowIdleHomeFrame(benchmark::State& state) { Measure(state, IdleHome); }
void BM_WindowStageFrame(benchmark::State& state) { Measure(state, Stage); }

// One iteration is a short and a long run of the program.
BENCHMARK(BM_SmallestSdlFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowIdleHomeFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowStageFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
