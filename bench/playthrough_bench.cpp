// The whole game headless: the scenario that wins every level, played by its script on
// the virtual clock, in frames per second of wall time.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/PlayerScript.h"
#include "bench/HeadlessGame.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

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
  for (auto _ : state) {
    state.PauseTiming();
    // From the home screen, as the scenario test plays it.
    auto host = rsbench::MakeHeadlessGame(data, "Scenes/Home.json", error);
    state.ResumeTiming();
    if (!host || !host->Start(error) || !rsbench::PlayScript(player, *host, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    frames += host->world().time().frameCount;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Playthrough)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
