// Tweens: one frame of many running tweens, beside loops that evaluate the same ease and
// write the same values, and proof that a frame allocates nothing. The limit is the
// contiguous loop: every array of it, the values too, read and written in one stream,
// which the compiler vectorises; the pointer loop writes through one pointer per tween,
// as the engine must, since a tween's value lives wherever its owner keeps it.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/base/Math.h"
#include "engine/tween/EaseCurves.h"
#include "engine/tween/TweenEngine.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Quaternion;
using engine::TweenEngine;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;
constexpr float kLongDuration = 1e6f;  // nothing completes while the benchmark runs
// An int because the ease is a template argument of Eased, chosen at compile time with no switch
// inside the loop.
constexpr int kOutQuad = static_cast<int>(Ease::OutQuad);

// The timed part shared by the tween benchmarks. The two updates before the count take the
// first-frame work out of it, so allocs/frame shows the steady state.
void RunFrames(benchmark::State& state, TweenEngine& tweens) {
  tweens.Update(0, 0);  // every tween has sampled its start
  tweens.Update(kFrame, kFrame);
  const long long before = gAllocations;
  for (auto _ : state) {
    tweens.Update(kFrame, kFrame);
    // Makes the compiler treat the written values as read, so it can't drop the stores.
    benchmark::ClobberMemory();
  }
  const double allocations = static_cast<double>(gAllocations - before);
  state.counters["allocs/frame"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  // ActiveCount is read after the loop, which gives the right total only because no tween
  // completes during the run.
  state.SetItemsProcessed(state.iterations() * tweens.ActiveCount());
}

// The limit: the arrays a tween needs and one loop over them, with the engine's own
// number types, so it writes exactly the values the engine writes.
template <class T>
struct PlainTweens {
  // Elapsed time is a double because a float would stall: near 1e6 floats lie 0.0625 apart, so
  // adding 1/60 (about 0.017) would round back to the same number.
  std::vector<double> elapsed, invDuration;
  std::vector<float> duration;
  std::vector<T> from, to;
  std::vector<T*> target;
  // Takes the start from the value as it is now and keeps the pointer, so the value must be set
  // beforehand and must not move afterwards.
  void Add(T* value, T end) {
    elapsed.push_back(0);
    duration.push_back(kLongDuration);
    invDuration.push_back(1.0 / kLongDuration);
    from.push_back(*value);
    to.push_back(end);
    target.push_back(value);
  }
  void Step(float dt) {
    for (size_t i = 0; i < target.size(); ++i) {
      const double t = elapsed[i] + dt;
      elapsed[i] = t;
      // A tween past its end is skipped without a last write. With kLongDuration that takes about
      // 60 million frames, so the branch is there for its cost.
      if (t >= duration[i]) continue;
      const float e = engine::curves::Eased<kOutQuad>(static_cast<float>(t * invDuration[i]), 0, 0);
      *target[i] = from[i] + (to[i] - from[i]) * e;
    }
  }
};

// The value written while a tween runs, the one there once it is done, with no branch.
inline float Select(bool running, float v, float old) { return running ? v : old; }
inline Vector3 Select(bool running, Vector3 v, Vector3 old) {
  return {running ? v.x : old.x, running ? v.y : old.y, running ? v.z : old.z};
}

// The same arithmetic over arrays alone: the values lie in a row of their own, so nothing
// the loop writes can alias what it reads, and one step of it is a handful of vector
// instructions for several tweens.
template <class T>
struct ContiguousTweens {
  std::vector<double> elapsed, invDuration;
  std::vector<float> duration;
  std::vector<T> from, to, value;
  void Add(T start, T end) {
    elapsed.push_back(0);
    duration.push_back(kLongDuration);
    invDuration.push_back(1.0 / kLongDuration);
    from.push_back(start);
    to.push_back(end);
    value.push_back(start);
  }
  void Step(float dt) {
    const std::size_t n = value.size();
    double* __restrict el = elapsed.data();
    const double* __restrict inv = invDuration.data();
    const float* __restrict dur = duration.data();
    const T* __restrict a = from.data();
    const T* __restrict b = to.data();
    T* __restrict out = value.data();
    for (std::size_t i = 0; i < n; ++i) {
      const double t = el[i] + dt;
      el[i] = t;
      const float e = engine::curves::Eased<kOutQuad>(static_cast<float>(t * inv[i]), 0, 0);
      const T v = a[i] + (b[i] - a[i]) * e;
      out[i] = Select(t < dur[i], v, out[i]);
    }
  }
};

template <class T>
void ContiguousLoop(benchmark::State& state, T end) {
  ContiguousTweens<T> plain;
  for (int64_t i = 0; i < state.range(0); ++i) plain.Add(T{}, end);
  for (auto _ : state) {
    plain.Step(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(plain.value.data());
}

template <class T>
void PlainLoop(benchmark::State& state, T end) {
  // Sized in full before pointers to its elements are taken; growing it later would leave them
  // dangling.
  std::vector<T> values(static_cast<size_t>(state.range(0)));
  PlainTweens<T> plain;
  for (auto& v : values) plain.Add(&v, end);
  for (auto _ : state) {
    plain.Step(kFrame);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  benchmark::DoNotOptimize(values.data());
}

template <class T>
void InPlace(benchmark::State& state, T end) {
  std::vector<T> values(static_cast<size_t>(state.range(0)));
  TweenEngine tweens;
  tweens.Reserve(static_cast<int>(values.size()));
  // The ease is set to OutQuad to match the one compiled into PlainTweens::Step.
  for (auto& v : values) tweens.To(&v, end, kLongDuration).SetEase(Ease::OutQuad);
  RunFrames(state, tweens);
  benchmark::DoNotOptimize(values.data());
}

void BM_ContiguousLoopFloat(benchmark::State& state) { ContiguousLoop<float>(state, 1.0f); }
BENCHMARK(BM_ContiguousLoopFloat)->Arg(100000);
void BM_PlainLoopFloat(benchmark::State& state) { PlainLoop<float>(state, 1.0f); }
BENCHMARK(BM_PlainLoopFloat)->Arg(100000);
void BM_TweenFloat(benchmark::State& state) { InPlace<float>(state, 1.0f); }
BENCHMARK(BM_TweenFloat)->Arg(100000);

void BM_ContiguousLoopVector3(benchmark::State& state) { ContiguousLoop<Vector3>(state, Vector3{3, 4, 5}); }
BENCHMARK(BM_ContiguousLoopVector3)->Arg(100000);
void BM_PlainLoopVector3(benchmark::State& state) { PlainLoop<Vector3>(state, Vector3{3, 4, 5}); }
BENCHMARK(BM_PlainLoopVector3)->Arg(100000);
void BM_TweenVector3(benchmark::State& state) { InPlace<Vector3>(state, Vector3{3, 4, 5}); }
BENCHMARK(BM_TweenVector3)->Arg(100000);

// Through setters, as the presets tween engine properties, beside a loop calling the
// same setters with the same values.
void BM_PlainSetterLoop(benchmark::State& state) {
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  PlainTweens<float> plain;
  // Only gives Add something to read its start values from. Step isn't called here, so scratch is
  // never written; the results go through the setters into values.
  std::vector<float> scratch(values.size());
  for (auto& v : scratch) plain.Add(&v, 1.0f);
  std::vector<std::function<void(float)>> setters;
  for (auto& v : values) setters.push_back([p = &v](float x) { *p = x; });
  for (auto _ : state) {
    // The body of PlainTweens::Step written out again, since the result has to go through a
    // std::function instead of a pointer.
    for (size_t i = 0; i < setters.size(); ++i) {
      const double t = plain.elapsed[i] + kFrame;
      plain.elapsed[i] = t;
      if (t >= plain.duration[i]) continue;
      const float e = engine::curves::Eased<kOutQuad>(static_cast<float>(t * plain.invDuration[i]), 0, 0);
      setters[i](plain.from[i] + (plain.to[i] - plain.from[i]) * e);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainSetterLoop)->Arg(100000);

void BM_TweenFloatSetter(benchmark::State& state) {
  std::vector<float> values(static_cast<size_t>(state.range(0)));
  TweenEngine tweens;
  tweens.Reserve(static_cast<int>(values.size()));
  // The getter supplies the start value and the setter receives each new one; both hold a pointer
  // into values, which is declared before the engine and so outlives it.
  for (auto& v : values) tweens.To([p = &v] { return *p; }, [p = &v](float x) { *p = x; }, 1.0f, kLongDuration);
  RunFrames(state, tweens);
}
BENCHMARK(BM_TweenFloatSetter)->Arg(100000);

// Every value type, every ease, both time modes, some still in their delay.
void BM_UpdateMixedTweens(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TweenEngine tweens;
  tweens.Reserve(n);
  std::vector<float> floats(static_cast<size_t>(n));
  std::vector<Color> colors(static_cast<size_t>(n));
  std::vector<Vector2> v2s(static_cast<size_t>(n));
  std::vector<Vector3> v3s(static_cast<size_t>(n));
  std::vector<Quaternion> rotations(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const Ease ease = static_cast<Ease>(i % engine::EaseCount());
    // A delay of 1e5 seconds is about 6 million frames, so every seventh tween is still waiting
    // when the run ends: 1429 of 10000.
    const float delay = (i % 7 == 0) ? 1e5f : 0.0f;
    // The cycles of 5 types, 7 for the delay and 2 for the time mode share no factor, so all their
    // combinations occur. Tween 12, for example, is a Vector2 with no delay and SetUpdate(true).
    auto options = [&](engine::Tween t) { t.SetEase(ease).SetDelay(delay).SetUpdate(i % 2 == 0); };
    switch (i % 5) {
      case 0:
        options(tweens.To([p = &floats[k]] { return *p; }, [p = &floats[k]](float x) { *p = x; }, 1.0f, kLongDuration));
        break;
      case 1:
        options(tweens.To([p = &colors[k]] { return *p; }, [p = &colors[k]](Color x) { *p = x; }, Color{0, 0.5f, 1, 0},
                          kLongDuration));
        break;
      case 2:
        options(tweens.To([p = &v2s[k]] { return *p; }, [p = &v2s[k]](Vector2 x) { *p = x; }, Vector2{3, 4},
                          kLongDuration));
        break;
      case 3:
        options(tweens.To([p = &v3s[k]] { return *p; }, [p = &v3s[k]](Vector3 x) { *p = x; }, Vector3{3, 4, 5},
                          kLongDuration));
        break;
      default:
        options(tweens.To([p = &rotations[k]] { return *p; }, [p = &rotations[k]](Quaternion x) { *p = x; },
                          Quaternion::Euler(10, 200, 30), kLongDuration));
        break;
    }
  }
  // RunFrames passes the same step for both time modes, so they differ in the path taken and not
  // in the values.
  RunFrames(state, tweens);
}
BENCHMARK(BM_UpdateMixedTweens)->Arg(10000);

}  // namespace
