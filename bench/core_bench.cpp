// Costs of the engine core the game leans on every frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <vector>

#include "engine/core/EngineTypes.h"
#include "engine/core/World.h"
#include "game/Events/GameEventSO.h"
#include "game/GameTypes.h"

#include "bench/AllocationCounter.h"

static int g_sink = 0;

static void BM_GameEventRaise8(benchmark::State& state) {
  game::RegisterGameTypes();
  engine::World world;
  auto* channel = static_cast<ZK_GameEvent::GameEventSO*>(
      world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/Bench.json"));
  std::vector<ZK_GameEvent::GameEventDataPtr> records;
  for (int i = 0; i < 8; ++i) {
    records.push_back(std::make_shared<ZK_GameEvent::GameEventData>(
        "s", [i](const engine::Payload&) { benchmark::DoNotOptimize(g_sink += i); }));
    channel->Subscribe(records.back());
  }
  const engine::Payload data;
  const long before = gAllocations;
  for (auto _ : state) channel->Raise(data);
  state.counters["allocs/raise"] =
      benchmark::Counter(static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GameEventRaise8);

static void BM_PlainFunctionVector8(benchmark::State& state) {
  std::vector<std::function<void(const engine::Payload&)>> handlers;
  for (int i = 0; i < 8; ++i) handlers.push_back([i](const engine::Payload&) { benchmark::DoNotOptimize(g_sink += i); });
  const engine::Payload data;
  for (auto _ : state)
    for (auto& h : handlers) h(data);
}
BENCHMARK(BM_PlainFunctionVector8);

namespace {
class Waiter : public engine::Component {
 public:
  engine::Routine Sleep() { co_await engine::WaitForSeconds{1e6f}; }
  engine::Routine Loop() {
    for (;;) co_await engine::WaitForSeconds{0.0f};
  }
};
}  // namespace

// One routine waits and resumes every frame while n others wait far ahead: the cost of
// a wait should grow with log n at most.
static void BM_RoutineWaitAmongN(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) w->StartRoutine(w->Sleep());
  w->StartRoutine(w->Loop());
  for (auto _ : state) world.Step();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RoutineWaitAmongN)->RangeMultiplier(8)->Range(64, 262144)->Complexity();

// A template of 300 objects: first load (parse and build), then one Instantiate.
static std::filesystem::path WriteTemplate() {
  const auto root = std::filesystem::temp_directory_path() / "rs-bench-content";
  std::filesystem::create_directories(root / "Resources/Prefab");
  std::ofstream out(root / "Resources/Prefab/Big.json");
  out << "{\"objects\":[{\"id\":\"o0\",\"name\":\"Root\"}";
  for (int i = 1; i < 300; ++i)
    out << ",{\"id\":\"o" << i << "\",\"name\":\"N" << i << "\",\"parent\":\"o" << (i - 1) / 4
        << "\",\"transform\":{\"localPosition\":[" << i << ",2,0],\"localScale\":[1,1,1]}}";
  out << "]}";
  return root;
}

static std::unique_ptr<engine::World> FreshWorld(const std::filesystem::path& root) {
  engine::World::Options o;
  o.contentRoot = root;
  return std::make_unique<engine::World>(std::move(o));
}

static void BM_LoadTemplate300(benchmark::State& state) {
  engine::RegisterEngineTypes();
  const auto root = WriteTemplate();
  for (auto _ : state) {
    // Only the load is timed: each round needs a fresh world, whose making and teardown are not loading.
    state.PauseTiming();
    auto world = FreshWorld(root);
    state.ResumeTiming();
    benchmark::DoNotOptimize(world->content().LoadTemplateAndReport("Prefab/Big"));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadTemplate300)->Unit(benchmark::kMicrosecond);

// The goal as a whole: load the template into a fresh world and instantiate it once.
static void BM_LoadAndInstantiate300(benchmark::State& state) {
  engine::RegisterEngineTypes();
  const auto root = WriteTemplate();
  for (auto _ : state) {
    state.PauseTiming();
    auto world = FreshWorld(root);
    state.ResumeTiming();
    engine::GameObject* t = world->content().LoadTemplateAndReport("Prefab/Big");
    benchmark::DoNotOptimize(world->Instantiate(t));
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndInstantiate300)->Unit(benchmark::kMicrosecond);

static void BM_Instantiate300(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World::Options o;
  o.contentRoot = WriteTemplate();
  engine::World world(std::move(o));
  engine::GameObject* t = world.content().LoadTemplateAndReport("Prefab/Big");
  for (auto _ : state) {
    engine::GameObject* clone = world.Instantiate(t);
    world.DestroyImmediate(clone);
  }
}
BENCHMARK(BM_Instantiate300)->Unit(benchmark::kMicrosecond);

// What a fresh world costs, to read the template figure against.
static void BM_WorldOnly(benchmark::State& state) {
  engine::RegisterEngineTypes();
  for (auto _ : state) {
    engine::World world;
    benchmark::DoNotOptimize(&world);
  }
}
BENCHMARK(BM_WorldOnly)->Unit(benchmark::kMicrosecond);
