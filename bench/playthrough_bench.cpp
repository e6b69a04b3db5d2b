// The whole game headless: the scenario that wins every level, played by its script on
// the virtual clock, in frames per second of wall time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/Boot.h"
#include "app/PlayerScript.h"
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
    fs::remove_all(data);
    app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.script = script.string();
    std::string content;
    app::Project project;
    app::PrepareContent(o, content, project, error);
    auto host = std::make_unique<app::ScriptHost>(o, project, content);
    state.ResumeTiming();
    if (!host->Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    host->world().log().SetEcho(false);
    std::ostringstream err;
    if (player.Run(*host, err) != 0) {
      state.SkipWithError(err.str().c_str());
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
BENCHMARK(BM_Playthrough)->Unit(benchmark::kMillisecond);

}  // namespace
