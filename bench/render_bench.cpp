// Drawing the game scene mid-stage (the stage playing, the answers on screen): the
// engine's own CPU to submit a frame to SDL_Renderer, with its allocations, and one
// headless screenshot frame at 1080x1920 including the read-back.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/PlayerScript.h"
#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "engine/core/World.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Renderer.h"

namespace fs = std::filesystem;

namespace {

// A game at its first stage, 2.5 s after the play button was tapped.
std::unique_ptr<app::ScriptHost> MidStage(std::string& error) {
  const fs::path dir = fs::temp_directory_path() / "rs-bench-render";
  fs::remove_all(dir);
  app::PlayerScript player;
  if (!player.Parse("mid-stage.play", "tap Canvas/Home/PlayButton\nwait 2.5\n", error)) return nullptr;
  auto host = rsbench::MakeHeadlessGame(dir / "data", "Scenes/Home.json", error);
  if (!host || !host->Start(error) || !rsbench::PlayScript(player, *host, error)) return nullptr;
  return host;
}

// Submission only: the frame is drawn into the headless target and SDL's queue is run
// outside the timing, so what is measured is our walk, culling, texture and label
// lookups and the calls into SDL.
void Submit(benchmark::State& state, bool animate) {
  std::string error;
  auto host = MidStage(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = host->world();
  engine::HeadlessDevice* device = engine::HeadlessDevice::Get(engine::HeadlessDevice::Preferred(), &world.log());
  if (!device) {
    state.SkipWithError("no headless renderer");
    return;
  }
  if (!device->BindTarget(1080, 1920)) {
    state.SkipWithError("no 1080x1920 target");
    return;
  }
  SDL_Renderer* r = device->renderer();
  engine::Renderer& renderer = engine::Renderer::Of(world);
  for (int i = 0; i < 3; ++i) {  // textures and labels made, buffers grown
    renderer.Render(world, r, {1080, 1920});
    device->Flush();
  }
  long long allocations = 0;
  for (auto _ : state) {
    if (animate) world.Step();
    const long long before = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    renderer.Render(world, r, {1080, 1920});
    const auto end = std::chrono::steady_clock::now();
    allocations += gAllocations.load() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    device->Flush();
  }
  device->UnbindTarget();
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetLabel(device->name());
}

// The timed part is small beside the untimed drawing after it: a short minimum keeps the
// run to seconds.
constexpr double kSubmitMinSeconds = 0.05;

void BM_SubmitSteadyFrame(benchmark::State& state) { Submit(state, false); }
BENCHMARK(BM_SubmitSteadyFrame)->UseManualTime()->MinTime(kSubmitMinSeconds)->Unit(benchmark::kMicrosecond);

// The world steps a frame before each draw (tweens and the stage's animation move), the
// step itself not timed.
void BM_SubmitAnimatedFrame(benchmark::State& state) { Submit(state, true); }
BENCHMARK(BM_SubmitAnimatedFrame)->UseManualTime()->MinTime(kSubmitMinSeconds)->Unit(benchmark::kMicrosecond);

// A whole screenshot frame: submission, drawing and reading the 1080x1920 picture back.
void Screenshot(benchmark::State& state, engine::HeadlessDevice::Kind kind) {
  std::string error;
  auto host = MidStage(error);
  if (!host) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = host->world();
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!engine::RenderToImage(world, rgba, w, h, kind, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    engine::RenderToImage(world, rgba, w, h, kind);
    benchmark::DoNotOptimize(rgba.data());
  }
  // What the frame's drawing came to: draws recorded, hidden under an opaque full-screen
  // draw, drawn unblended, and the calls into SDL after merging.
  const engine::DrawList::Stats& drawn = engine::Renderer::Of(world).lastDrawStats();
  state.counters["draws"] = drawn.commands;
  state.counters["covered"] = drawn.covered;
  state.counters["unblended"] = drawn.opaque;
  state.counters["sdl_calls"] = drawn.calls;
  state.SetLabel(engine::HeadlessDevice::Get(kind, nullptr)->name() + " " + std::to_string(w) + "x" +
                 std::to_string(h));
}

void BM_ScreenshotFrame(benchmark::State& state) { Screenshot(state, engine::HeadlessDevice::Kind::Accelerated); }
BENCHMARK(BM_ScreenshotFrame)->Unit(benchmark::kMillisecond);

void BM_ScreenshotFrameSoftware(benchmark::State& state) { Screenshot(state, engine::HeadlessDevice::Kind::Software); }
BENCHMARK(BM_ScreenshotFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace
