// Frame cost of the tween engine with many running tweens, and proof that a frame
// allocates nothing: every heap allocation of the process is counted, and the count
// taken across Update calls is reported as allocs_per_update.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/TweenEngine.h"

#include "bench/AllocationCounter.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Quaternion;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60;
constexpr float kLongDuration = 1e6f;  // nothing completes while the benchmark runs

void RunFrames(benchmark::State& state, TweenEngine& tweens) {
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = gAllocations.load(std::memory_order_relaxed);
    tweens.Update(kFrame, kFrame);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["tweens"] = tweens.ActiveCount();
  state.counters["allocs_per_update"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_UpdateFloatTweens(benchmark::State& state) {
  TweenEngine tweens;
  tweens.Reserve(kTweens);
  std::vector<float> values(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, kLongDuration);
  }
  tweens.Update(0, 0);  // every tween has sampled its start
  RunFrames(state, tweens);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_UpdateFloatTweens);

// Every value type, every ease, both time modes, some still in their delay.
void BM_UpdateMixedTweens(benchmark::State& state) {
  TweenEngine tweens;
  tweens.Reserve(kTweens);
  std::vector<float> floats(kTweens);
  std::vector<Color> colors(kTweens);
  std::vector<Vector2> v2s(kTweens);
  std::vector<Vector3> v3s(kTweens);
  std::vector<Quaternion> rotations(kTweens);
  for (int i = 0; i < kTweens; ++i) {
    const size_t k = static_cast<size_t>(i);
    const Ease ease = static_cast<Ease>(i % engine::EaseCount());
    const float delay = (i % 7 == 0) ? 1e5f : 0.0f;
    switch (i % 5) {
      case 0:
        tweens.To([p = &floats[k]] { return *p; }, [p = &floats[k]](float x) { *p = x; }, 1.0f, kLongDuration)
            .SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0);
        break;
      case 1:
        tweens.To([p = &colors[k]] { return *p; }, [p = &colors[k]](Color x) { *p = x; }, Color{0, 0.5f, 1, 0},
                  kLongDuration)
            .SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0);
        break;
      case 2:
        tweens.To([p = &v2s[k]] { return *p; }, [p = &v2s[k]](Vector2 x) { *p = x; }, Vector2{3, 4}, kLongDuration)
            .SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0);
        break;
      case 3:
        tweens.To([p = &v3s[k]] { return *p; }, [p = &v3s[k]](Vector3 x) { *p = x; }, Vector3{3, 4, 5},
                  kLongDuration)
            .SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0);
        break;
      default:
        tweens.To([p = &rotations[k]] { return *p; }, [p = &rotations[k]](Quaternion x) { *p = x; },
                  Quaternion::Euler(10, 200, 30), kLongDuration)
            .SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0);
        break;
    }
  }
  tweens.Update(0, 0);
  RunFrames(state, tweens);
  benchmark::DoNotOptimize(floats.data());
  benchmark::DoNotOptimize(colors.data());
  benchmark::DoNotOptimize(v2s.data());
  benchmark::DoNotOptimize(v3s.data());
  benchmark::DoNotOptimize(rotations.data());
}
BENCHMARK(BM_UpdateMixedTweens);

}  // namespace
