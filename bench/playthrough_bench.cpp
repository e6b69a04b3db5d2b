// The whole game headless, from its boot: the scenario that wins every level, played by
// its script on the virtual clock, in frames per second of wall time.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/PlayerScript.h"
#include "bench/HeadlessGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall time from one frame's updates to the next's: the hitches a player would see, most
// of them a scene or a level being built. Kept across scene loads.
class FrameTimer : public engine::Component {
 public:
  int over33 = 0, over50 = 0;
  double longest = 0;
  void Update() override {
    const auto now = std::chrono::steady_clock::now();
    if (seen_) {
      const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
      over33 += ms > 33;
      over50 += ms > 50;
      longest = std::max(longest, ms);
    }
    seen_ = true;
    last_ = now;
  }

 private:
  bool seen_ = false;
  std::chrono::steady_clock::time_point last_;
};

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
  double over33 = 0, over50 = 0, longest = 0;
  for (auto _ : state) {
    // From the home screen, as the scenario test plays it; the boot (content, data folder,
    // world) is timed with it, as a player waits for it too. The last run's data folder
    // goes first, untimed: a player's first launch finds none.
    state.PauseTiming();
    fs::remove_all(data);
    state.ResumeTiming();
    const double cpuBefore = ThreadCpuSeconds();
    auto host = rsbench::MakeHeadlessGame(data, "Scenes/Home.json", error);
    if (!host || !host->Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::GameObject* timing = host->world().CreateGameObject("FrameTimer");
    host->world().DontDestroyOnLoad(timing);
    auto* timer = timing->AddComponent<FrameTimer>();
    if (!rsbench::PlayScript(player, *host, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    over33 += timer->over33;
    over50 += timer->over50;
    longest = std::max(longest, timer->longest);
    cpu += ThreadCpuSeconds() - cpuBefore;
    frames += host->world().time().frameCount;
    state.PauseTiming();
    host.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  if (cpu > 0) state.counters["cpu_frames/s"] = frames / cpu;
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames_over_33ms"] = over33 / runs;
  state.counters["frames_over_50ms"] = over50 / runs;
  state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_Playthrough)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
