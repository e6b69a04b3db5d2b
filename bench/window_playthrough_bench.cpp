// The whole game in its window: the scenario that wins every level, played by its script
// on the virtual clock with every frame drawn, presented and paced to 60 fps, as
// `riddlestage --script` plays it without --headless. What is counted is each frame's
// work in real time (the game's own report, RIDDLESTAGE_FRAME_TIMES): frames over 33 and
// 50 ms are hitches a player sees, and the longest is named by where it happened. The
// run lasts as long as the game does in real time (about 7 minutes), so it runs once.
// RS_BENCH_WINDOW_SCRIPT plays another script instead (a shorter one while working).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

struct Report {
  int frames = 0, over33 = 0, over50 = 0, longestFrame = 0;
  double longestMs = 0;
  std::string where;
};

// The summary line, the last "frame times:" line that counts frames.
bool ReadReport(const fs::path& log, Report& r) {
  std::ifstream in(log);
  std::string line;
  bool found = false;
  while (std::getline(in, line)) {
    Report got;
    if (std::sscanf(line.c_str(), "frame times: %d frames, %d over 33 ms, %d over 50 ms, longest %lf ms at frame %d",
                    &got.frames, &got.over33, &got.over50, &got.longestMs, &got.longestFrame) != 5)
      continue;
    const size_t open = line.find(" ("), close = line.rfind(')');
    if (open != std::string::npos && close != std::string::npos && close > open)
      got.where = line.substr(open + 2, close - open - 2);
    r = got;
    found = true;
  }
  return found;
}

void BM_WindowPlaythrough(benchmark::State& state) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "riddlestage";
  const char* other = std::getenv("RS_BENCH_WINDOW_SCRIPT");
  const fs::path script =
      other && *other ? fs::path(other) : fs::path(RS_SOURCE_DIR) / "tests/scenarios/win_all_levels.play";
  const fs::path dir = fs::temp_directory_path() / "rs-bench-window-playthrough";
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run (scripts/bench does)");
    return;
  }
  std::vector<std::string> args = {game.string(),
                                   "--content",
                                   std::string(RS_SOURCE_DIR) + "/content",
                                   "--data",
                                   (dir / "data").string(),
                                   "--fresh-data",
                                   "--script",
                                   script.string()};
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("RIDDLESTAGE_FRAME_TIMES=", 0) != 0) env.emplace_back(*e);
  env.emplace_back("RIDDLESTAGE_FRAME_TIMES=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const fs::path log = dir / "stderr.log";
  Report total;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
    const bool ran = rsbench::RunToEnd(args, {}, log, envp.data());
    Report r;
    if (!ran || !ReadReport(log, r)) {
      state.SkipWithError(("the game did not play the script through in its window; see " + log.string()).c_str());
      return;
    }
    total.frames += r.frames;
    total.over33 += r.over33;
    total.over50 += r.over50;
    if (r.longestMs > total.longestMs) {
      total.longestMs = r.longestMs;
      total.where = r.where;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = total.frames / runs;
  state.counters["frames_over_33ms"] = total.over33 / runs;
  state.counters["frames_over_50ms"] = total.over50 / runs;
  state.counters["longest_frame_ms"] = total.longestMs;
  state.SetLabel("longest in " + total.where);
}
// One run is minutes of real time: once, whatever repetitions the command line asks for.
BENCHMARK(BM_WindowPlaythrough)->Iterations(1)->Repetitions(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
