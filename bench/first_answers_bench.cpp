// From launch to the first answers on screen, headless: the loading scene, home, the
// play tap and the first stage's presenter, in wall time (the goal is under 300 ms). The
// process figure launches the game itself, as a player does: the loader, its libraries,
// main, the content and the fresh data folder, to the answers shown and the exit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/PlayerScript.h"
#include "bench/ChildProcess.h"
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

// The longest frame from the loading screen to home shown: the frame that builds home. In
// the window it is the launch's longest frame; here it is the same step without drawing.
void BM_BuildHomeFromLoading(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / "rs-bench-build-home";
  std::string error;
  for (auto _ : state) {
    auto host = rsbench::MakeHeadlessGame(dir / "data", "", error);
    if (!host || !host->Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::World& world = host->world();
    auto playShown = [&world] {
      engine::GameObject* play = world.FindByPath("Canvas/Home/PlayButton");
      return play && play->activeInHierarchy();
    };
    double longest = 0;
    for (int frame = 0; !playShown(); ++frame) {
      if (frame >= kMaxFrames) {
        state.SkipWithError("home not shown within 30 s of game time");
        return;
      }
      const auto t0 = std::chrono::steady_clock::now();
      world.Step();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.SetIterationTime(longest);
    host.reset();
  }
}
BENCHMARK(BM_BuildHomeFromLoading)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LaunchProcessToFirstAnswers(benchmark::State& state) {
  const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "riddlestage";
  const fs::path dir = fs::temp_directory_path() / "rs-bench-first-answers-process";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "first_answers.play";
  std::ofstream(script) << "wait-until active Canvas/Home/PlayButton 30\ntap Canvas/Home/PlayButton\n"
                           "wait-until answers 30\n";
  std::vector<std::string> args = {game.string(),  "--headless",
                                   "--content",    std::string(RS_SOURCE_DIR) + "/content",
                                   "--data",       (dir / "data").string(),
                                   "--fresh-data", "--script",
                                   script.string()};
  for (auto _ : state) {
    if (!rsbench::RunToEnd(args)) {
      state.SkipWithError(("the game did not reach its first answers: " + game.string()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_LaunchProcessToFirstAnswers)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
