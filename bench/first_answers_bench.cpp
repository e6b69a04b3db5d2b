// From launch to the first answers on screen, headless: the loading scene, home, the
// play tap and the first stage's presenter, in wall time (the goal is under 300 ms).

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/PlayerScript.h"
#include "bench/HeadlessGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GameQueries.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxFrames = 60 * 30;  // a run that never shows answers is a fault, not a figure

void BM_LaunchToFirstAnswers(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "rs-bench-first-answers";
  fs::remove_all(dir);
  app::PlayerScript player;
  std::string error;
  if (!player.Parse("tap.play", "tap Canvas/Home/PlayButton\n", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  double frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto host = rsbench::MakeHeadlessGame(dir / "data", "", error);
    state.ResumeTiming();
    if (!host || !host->Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::World& world = host->world();
    int frame = 0;
    auto playShown = [&world] {
      engine::GameObject* play = world.FindByPath("Canvas/Home/PlayButton");
      return play && play->activeInHierarchy();
    };
    while (!playShown() && frame++ < kMaxFrames) world.Step();
    if (!rsbench::PlayScript(player, *host, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    while (game::ShownAnswers(world).empty() && frame++ < kMaxFrames) world.Step();
    if (frame >= kMaxFrames) {
      state.SkipWithError("no answers shown within 30 s of game time");
      return;
    }
    frames += world.time().frameCount;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LaunchToFirstAnswers)->Unit(benchmark::kMillisecond);

}  // namespace
