// A frame of many objects with one Update each, beside a plain virtual-call loop over
// the same number of objects (the limit).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/Boot.h"
#include "bench/AllocationCounter.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"

namespace {

int g_sink = 0;

class Ticker : public engine::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(++g_sink); }
};

}  // namespace

// The limit: objects behind base pointers, each allocated on its own. The base has two
// implementations visible to other units, and the objects come from a factory the
// compiler cannot see through, so the loop makes a real virtual call per object (with a
// single implementation in an unnamed namespace GCC turns the loop into inlined code).
struct BenchBase {
  virtual ~BenchBase() = default;
  virtual void Update() = 0;
};
struct BenchPlain : BenchBase {
  void Update() override { benchmark::DoNotOptimize(++g_sink); }
};
struct BenchOther : BenchBase {
  void Update() override { benchmark::DoNotOptimize(g_sink += 2); }
};

namespace {

std::unique_ptr<BenchBase> MakePlain() { return std::make_unique<BenchPlain>(); }
std::unique_ptr<BenchBase> MakeOther() { return std::make_unique<BenchOther>(); }

void BM_VirtualCallLoop(benchmark::State& state) {
  std::unique_ptr<BenchBase> (*make)() = MakePlain;
  benchmark::DoNotOptimize(make);
  if (!make) make = MakeOther;  // never: only keeps both types in play
  std::vector<std::unique_ptr<BenchBase>> objects;
  for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(make());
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
