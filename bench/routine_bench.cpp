// Routines: resuming many every frame, and ending many at once, each beside the bare
// coroutine doing the same (the limit).

#include <benchmark/benchmark.h>

#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/EngineModules.h"
#include "engine/core/Coroutine.h"
#include "engine/core/World.h"

namespace {

// Bare frames come from free lists by size class, as the engine's come from its cache of
// kept frames: freeing one is a push onto its list and taking one a pop, so the destroy
// baseline measures ending frames, not the heap.
class BareFrameList {
 public:
  static constexpr std::size_t kGranule = 16, kLargest = 256;
  static void* Take(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    Node*& head = heads_[(size - 1) / kGranule];
    if (!head) return ::operator new((size - 1) / kGranule * kGranule + kGranule);
    Node* n = head;
    head = n->next;
    return n;
  }
  static void Give(void* p, std::size_t size) noexcept {
    if (size > kLargest) {
      ::operator delete(p);
      return;
    }
    Node*& head = heads_[(size - 1) / kGranule];
    head = new (p) Node{head};
  }

 private:
  struct Node {
    Node* next;
  };
  static inline Node* heads_[kLargest / kGranule] = {};
};

// The limit: a coroutine with nothing around it.
struct Bare {
  struct promise_type {
    static void* operator new(std::size_t size) { return BareFrameList::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { BareFrameList::Give(p, size); }
    Bare get_return_object() { return Bare{engine::coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    engine::coro::suspend_always initial_suspend() noexcept { return {}; }
    engine::coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  engine::coro::coroutine_handle<promise_type> h;
};

int g_sink = 0;

Bare BareLoop() {
  for (;;) {
    co_await engine::coro::suspend_always{};
    benchmark::DoNotOptimize(++g_sink);
  }
}

Bare BareSleep() { co_await engine::coro::suspend_always{}; }

class Waiter : public engine::Component {
 public:
  engine::Routine Sleep() { co_await engine::WaitForSeconds{1e6f}; }
  engine::Routine ZeroLoop() {
    for (;;) {
      co_await engine::WaitForSeconds{0};
      benchmark::DoNotOptimize(++g_sink);
    }
  }
  engine::Routine FrameLoop() {
    for (;;) {
      co_await engine::NextFrame{};
      benchmark::DoNotOptimize(++g_sink);
    }
  }
};

void CountAllocations(benchmark::State& state, long long before) {
  const double allocations = static_cast<double>(gAllocations - before);
  state.counters["allocs/frame"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
}

void BM_BareResume(benchmark::State& state) {
  std::vector<engine::coro::coroutine_handle<Bare::promise_type>> frames;
  for (int64_t i = 0; i < state.range(0); ++i) frames.push_back(BareLoop().h);
  for (auto h : frames) h.resume();
  for (auto _ : state)
    for (auto h : frames) h.resume();
  for (auto h : frames) h.destroy();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareResume)->Arg(10000);

// Every routine waits `WaitForSeconds{0}` and resumes each frame; the frame is a whole
// World::Step with one object.
void BM_RoutinesZeroWait(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
  for (int64_t i = 0; i < state.range(0); ++i) w->StartRoutine(w->ZeroLoop());
  for (int i = 0; i < 3; ++i) world.Step();  // queues at their working size
  const long long before = gAllocations;
  for (auto _ : state) world.Step();
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesZeroWait)->Arg(10000);

void BM_RoutinesNextFrame(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
  for (int64_t i = 0; i < state.range(0); ++i) w->StartRoutine(w->FrameLoop());
  for (int i = 0; i < 3; ++i) world.Step();
  const long long before = gAllocations;
  for (auto _ : state) world.Step();
  CountAllocations(state, before);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(10000);

// One routine waits and resumes every frame while n others wait far ahead: the cost of
// a wait should grow with log n at most.
void BM_RoutineWaitAmongN(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
  const int64_t n = state.range(0);
  for (int64_t i = 0; i < n; ++i) w->StartRoutine(w->Sleep());
  w->StartRoutine(w->ZeroLoop());
  for (auto _ : state) world.Step();
  state.SetComplexityN(n);
}
BENCHMARK(BM_RoutineWaitAmongN)->RangeMultiplier(8)->Range(64, 262144)->Complexity();

void BM_DestroyBareFrames(benchmark::State& state) {
  std::vector<engine::coro::coroutine_handle<Bare::promise_type>> frames;
  for (auto _ : state) {
    state.PauseTiming();
    for (int64_t i = 0; i < state.range(0); ++i) {
      frames.push_back(BareSleep().h);
      frames.back().resume();
    }
    state.ResumeTiming();
    for (auto h : frames) h.destroy();
    frames.clear();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyBareFrames)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

// Destroying one object that holds n waiting routines, and the next frame, where the
// scheduler lets go of what it held for them.
void BM_DestroyWithWaitingRoutines(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  for (auto _ : state) {
    state.PauseTiming();
    auto* w = world.CreateGameObject("w")->AddComponent<Waiter>();
    for (int64_t i = 0; i < state.range(0); ++i) w->StartRoutine(w->Sleep());
    state.ResumeTiming();
    world.DestroyImmediate(w->gameObject());
    world.Step();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyWithWaitingRoutines)->Arg(1024)->Arg(16384)->Unit(benchmark::kMicrosecond);

}  // namespace
