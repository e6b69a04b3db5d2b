// Layout: reading a rectangle deep in a UI tree, the layout step over a tree where nothing
// changed, and an idle frame of the shipped game mid-stage.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdMediationSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace {

// A chain of `depth` stretched rects under a canvas.
std::vector<engine::RectTransform*> Chain(engine::World& world, int depth) {
  std::vector<engine::RectTransform*> chain;
  engine::Transform* parent = world.CreateGameObject("Canvas", nullptr, true)->transform();
  parent->gameObject()->AddComponent<engine::Canvas>();
  for (int i = 0; i < depth; ++i) {
    auto* rt = static_cast<engine::RectTransform*>(world.CreateGameObject("r", parent, true)->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-4, -4});
    chain.push_back(rt);
    parent = rt;
  }
  return chain;
}

}  // namespace

// size() of the deepest rect of a chain, nothing changed since the last read.
static void BM_RectAtDepth(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  engine::InstallEngine(world);
  auto chain = Chain(world, static_cast<int>(state.range(0)));
  engine::RectTransform* deep = chain.back();
  for (auto _ : state) benchmark::DoNotOptimize(deep->size());
}
BENCHMARK(BM_RectAtDepth)->Arg(6)->Arg(10)->Arg(16);

// The same after the top of the chain changed: one walk down the chain recomputes it.
static void BM_RectAtDepthAfterTopChanged(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  engine::InstallEngine(world);
  auto chain = Chain(world, static_cast<int>(state.range(0)));
  engine::RectTransform* deep = chain.back();
  float w = 0;
  for (auto _ : state) {
    chain.front()->SetSizeDelta({w, 0});
    w = w == 0 ? -2.0f : 0.0f;
    benchmark::DoNotOptimize(deep->size());
  }
}
BENCHMARK(BM_RectAtDepthAfterTopChanged)->Arg(6)->Arg(10)->Arg(16);

// A frame of a world holding a 16-deep chain and four rows of ten laid-out children,
// nothing changing: the layout step has nothing to do.
static void BM_IdleUiFrame(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  engine::InstallEngine(world);
  auto chain = Chain(world, 16);
  for (int r = 0; r < 4; ++r) {
    engine::GameObject* row = world.CreateGameObject("row", chain[3], true);
    row->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(4);
    for (int i = 0; i < 10; ++i) world.CreateGameObject("cell", row->transform(), true);
  }
  for (int i = 0; i < 3; ++i) world.Step();
  const long long before = gAllocations.load();
  for (auto _ : state) world.Step();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_IdleUiFrame)->Unit(benchmark::kMicrosecond);

// The shipped game headless, on the first stage of level 1 with the answers shown, the
// player thinking: one frame.
static void BM_IdleGameStageFrame(benchmark::State& state) {
  std::string data = (std::filesystem::temp_directory_path() / "rs-layout-bench-XXXXXX").string();
  if (!mkdtemp(data.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string error;
  // Straight to the home screen, past the loading screen.
  auto host = rsbench::MakeHeadlessGame(data, "Scenes/Home.json", error);
  if (!host || !host->Start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World* world = &host->world();
  world->AdvanceSeconds(0.1);
  engine::GameObject* play = world->FindByPath("Canvas/Home/PlayButton");
  auto* rt = play ? engine::RectTransform::Of(play->transform()) : nullptr;
  if (!rt) {
    state.SkipWithError("no Canvas/Home/PlayButton");
    return;
  }
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  const engine::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  engine::Input::Of(*world).QueuePointerDown(at);
  engine::Input::Of(*world).QueuePointerUp(at);
  world->AdvanceSeconds(3);  // the stage's scene plays and the answers come up
  engine::GameObject* home = world->FindByPath("Canvas/Home");
  if (!home || home->activeInHierarchy()) {
    state.SkipWithError("the level did not start");
    return;
  }
  // Frames that allocate at all, beside the average, and the banner's timed refreshes
  // (every 30 s: an ad load, its revenue event, the analytics record and log lines) the
  // frames took in, which reuse what the banner's first load made.
  auto* ads = dynamic_cast<engine::AdMediationSimulator*>(world->TryGet<engine::AdMediation>());
  const size_t bannersBefore = ads ? ads->Impressions(engine::AdFormat::Banner) : 0;
  const long long before = gAllocations.load();
  long long last = before;
  long long allocatingFrames = 0;
  for (auto _ : state) {
    world->Step();
    const long long now = gAllocations.load(std::memory_order_relaxed);
    allocatingFrames += now != last;
    last = now;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(last - before) / iterations);
  state.counters["allocating_frames"] = benchmark::Counter(static_cast<double>(allocatingFrames) / iterations);
  if (ads)
    state.counters["banner_impressions"] =
        static_cast<double>(ads->Impressions(engine::AdFormat::Banner) - bannersBefore);
  host.reset();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_IdleGameStageFrame)->Unit(benchmark::kMicrosecond);
