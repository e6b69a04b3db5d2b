// A frame of many objects with one Update each, beside a plain virtual-call loop over
// the same number of objects (the limit).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"

#include "bench/AllocationCounter.h"

namespace {

int g_sink = 0;

class Ticker : public engine::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(++g_sink); }
};

struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};
struct Plain : Base {
  void Update() override { benchmark::DoNotOptimize(++g_sink); }
};

void BM_VirtualCallLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> objects;
  for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<Plain>());
  for (auto _ : state)
    for (auto& o : objects) o->Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualCallLoop)->Arg(10000);

void RunFrames(benchmark::State& state, engine::World& world) {
  for (int64_t i = 0; i < state.range(0); ++i) world.CreateGameObject("t")->AddComponent<Ticker>();
  world.Step();  // Start
  world.Step();
  const long long before = gAllocations;
  for (auto _ : state) world.Step();
  const double allocations = static_cast<double>(gAllocations - before);
  state.counters["allocs/frame"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The core alone: no UI, input, audio or rendering installed.
void BM_ObjectsFrameCore(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  RunFrames(state, world);
}
BENCHMARK(BM_ObjectsFrameCore)->Arg(10000);

// As the game runs: every engine module installed.
void BM_ObjectsFrameEngine(benchmark::State& state) {
  app::Project project;
  auto world = app::MakeWorld(app::ResolveContentDir(""), project, 5489u, nullptr);
  RunFrames(state, *world);
}
BENCHMARK(BM_ObjectsFrameEngine)->Arg(10000);

}  // namespace
