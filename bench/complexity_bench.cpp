// Growth: the JSON reader, the skeleton reader and the content loader over inputs of 1k,
// 10k and 100k members, bones and objects. Each must cost the same per item at every
// size (Google Benchmark's fitted complexity, "BigO", reads N; the "per_item" counter is
// the time of one item). Fuzzing cannot find a quadratic step here: its inputs are kept
// small, and such a step only shows in large ones.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/HeadlessGame.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonReader.h"

namespace fs = std::filesystem;

namespace {

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

void PerItem(benchmark::State& state) {
  state.SetComplexityN(state.range(0));
  state.counters["per_item"] = benchmark::Counter(
      static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One object of `n` members, as a settings or permission file grown large.
std::string ObjectOfMembers(long n) {
  std::string j = "{";
  for (long i = 0; i < n; ++i) j += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":" + std::to_string(i);
  return j + "}";
}

void BM_JsonObjectMembers(benchmark::State& state) {
  const std::string text = ObjectOfMembers(state.range(0));
  for (auto _ : state) {
    engine::JsonDocument doc;
    std::string error;
    if (!doc.Parse(text, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(doc.root().size());
  }
  PerItem(state);
}
BENCHMARK(BM_JsonObjectMembers)->Apply(Sizes);

// `n` bones in a tree, a slot on each with a region, and a default skin naming them all.
std::string SkeletonOfBones(long n) {
  std::string bones = "{\"name\":\"b0\"}", slots, skin;
  for (long i = 1; i < n; ++i)
    bones += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string((i - 1) / 2) + "\",\"x\":3}";
  for (long i = 0; i < n; ++i) {
    const std::string s = std::to_string(i);
    slots +=
        (i ? "," : "") + std::string("{\"name\":\"s") + s + "\",\"bone\":\"b" + s + "\",\"attachment\":\"a" + s + "\"}";
    skin += (i ? "," : "") + std::string("\"s") + s + "\":{\"a" + s + "\":{\"width\":4,\"height\":4}}";
  }
  return "{\"skeleton\":{\"spine\":\"4.1.24\"},\"bones\":[" + bones + "],\"slots\":[" + slots +
         "],\"skins\":[{\"name\":\"default\",\"attachments\":{" + skin + "}}]}";
}

void BM_SkeletonBones(benchmark::State& state) {
  const std::string text = SkeletonOfBones(state.range(0));
  for (auto _ : state) {
    engine::ContentErrors errors;
    engine::SkeletonData data;
    engine::SkeletonReader reader("Big.json", errors);
    if (!reader.Read(text, data, nullptr)) state.SkipWithError(errors.empty() ? "?" : errors[0].ToString().c_str());
    benchmark::DoNotOptimize(data.bones().size());
  }
  PerItem(state);
}
BENCHMARK(BM_SkeletonBones)->Apply(Sizes);

// A scene of `n` objects in a tree, each with a component, read, built and dropped as
// `check` does it.
std::string SceneOfObjects(long n) {
  std::string j = "{\"objects\":[";
  for (long i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    j += (i ? ",{\"id\":\"o" : "{\"id\":\"o") + id + "\",\"name\":\"Object " + id + "\"";
    if (i) j += ",\"parent\":\"o" + std::to_string((i - 1) / 2) + "\"";
    j += ",\"components\":[{\"type\":\"CanvasGroup\",\"fields\":{\"alpha\":0.5}}]}";
  }
  return j + "]}";
}

void BM_ContentObjects(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / ("rs-complexity-bench-" + std::to_string(state.range(0)));
  fs::create_directories(root / "Scenes");
  std::ofstream(root / "Scenes" / "Big.json", std::ios::binary) << SceneOfObjects(state.range(0));
  std::string contentDir;
  auto world = rsbench::FreshWorld(contentDir);
  auto& loader = world->Get<engine::ContentLoader>();
  loader.SetRoot(root);
  for (auto _ : state) {
    engine::ContentErrors errors;
    loader.ValidateObjectsFile("Scenes/Big.json", errors);
    if (!errors.empty()) state.SkipWithError(errors[0].ToString().c_str());
  }
  world.reset();
  std::error_code ec;
  fs::remove_all(root, ec);
  PerItem(state);
}
BENCHMARK(BM_ContentObjects)->Apply(Sizes);

}  // namespace
