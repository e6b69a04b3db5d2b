// Event channels: one Raise to n subscribers, beside a plain loop over std::function
// (the limit) and Boost.Signals2 (a peer).

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "app/Boot.h"
#include "bench/AllocationCounter.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "game/Events/GameEventSO.h"
#include "game/GameTypes.h"

namespace {

// Handlers add to this and pass the result to DoNotOptimize, so their bodies cannot be optimized
// away.
int g_sink = 0;

// Call it after the timed loop, when `iterations()` is final. The counter covers the whole
// process, so `before` must be read right before the loop: 2000 allocations over 1000 iterations
// report 2.
void CountAllocations(benchmark::State& state, long long before) {
  const double allocations = static_cast<double>(gAllocations - before);
  state.counters["allocs/raise"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
}

void BM_EventRaise(benchmark::State& state) {
  app::RegisterAllTypes();
  engine::World world;
  // The cast relies on the asset just made being a GameEventSO; the world takes over its
  // unique_ptr.
  auto* channel = static_cast<ZK_GameEvent::GameEventSO*>(
      world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/Bench.json"));
  // Keeps a shared reference to each record until the function ends, so the handlers outlive the
  // loop.
  std::vector<ZK_GameEvent::GameEventDataPtr> records;
  for (int64_t i = 0; i < state.range(0); ++i) {
    records.push_back(std::make_shared<ZK_GameEvent::GameEventData>(
        "s", [i](const engine::Payload&) { benchmark::DoNotOptimize(g_sink += static_cast<int>(i)); }));
    channel->Subscribe(records.back());
  }
  const engine::Payload data;
  // Taken after subscribing, so building the records is not counted.
  const long long before = gAllocations;
  for (auto _ : state) channel->Raise(data);
  CountAllocations(state, before);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(8)->Arg(64);

// One iteration calls all n handlers, so its time compares with one Raise, not with one handler
// call.
void BM_PlainFunctionLoop(benchmark::State& state) {
  std::vector<std::function<void(const engine::Payload&)>> handlers;
  for (int64_t i = 0; i < state.range(0); ++i)
    handlers.push_back([i](const engine::Payload&) { benchmark::DoNotOptimize(g_sink += static_cast<int>(i)); });
  const engine::Payload data;
  for (auto _ : state)
    for (auto& h : handlers) h(data);
}
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(8)->Arg(64);

void BM_BoostSignals2(benchmark::State& state) {
  boost::signals2::signal<void(const engine::Payload&)> signal;
  // Dropping the connection that `connect` returns does not disconnect the slot.
  for (int64_t i = 0; i < state.range(0); ++i)
    signal.connect([i](const engine::Payload&) { benchmark::DoNotOptimize(g_sink += static_cast<int>(i)); });
  const engine::Payload data;
  const long long before = gAllocations;
  for (auto _ : state) signal(data);
  CountAllocations(state, before);
}
BENCHMARK(BM_BoostSignals2)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
