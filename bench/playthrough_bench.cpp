// The whole game headless, from its boot: the scenario that wins every level, played by
// its script on the virtual clock, in frames per second of wall time.

#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>

#include "app/PlayerScript.h"
#include "bench/HeadlessGame.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Playthrough(benchmark::State& state) {
  const fs::path script = fs::path(RS_SOURCE_DIR) / "tests/scenarios/win_all_levels.play";
  const fs::path data = fs::temp_directory_path() / "rs-bench-playthrough";
  app::PlayerScript player;
  std::string error;
  if (!player.Load(script.string(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double frames = 0;
  double cpu = 0;  // of the timed part: wall time above it is waiting, mostly for the disk
  for (auto _ : state) {
    // From the home screen, as the scenario test plays it; the boot (content, data folder,
    // world) is timed with it, as a player waits for it too. The last run's data folder
    // goes first, untimed: a player's first launch finds none.
    state.PauseTiming();
    fs::remove_all(data);
    state.ResumeTiming();
    const double cpuBefore = ThreadCpuSeconds();
    auto host = rsbench::MakeHeadlessGame(data, "Scenes/Home.json", error);
    if (!host || !host->Start(error) || !rsbench::PlayScript(player, *host, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    cpu += ThreadCpuSeconds() - cpuBefore;
    frames += host->world().time().frameCount;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  if (cpu > 0) state.counters["cpu_frames/s"] = frames / cpu;
}
BENCHMARK(BM_Playthrough)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
