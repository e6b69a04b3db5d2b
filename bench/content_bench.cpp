// Loading: all shipped content as the game loads it and as `check` checks it, and instantiating the largest level,
// beside reading the same files' bytes (the limit for a load).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ContentFiles(const std::string& root) {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  return files;
}

void BM_ReadContentBytes(benchmark::State& state) {
  const auto files = ContentFiles(app::ResolveContentDir(""));
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      bytes += text.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ReadContentBytes)->Unit(benchmark::kMillisecond);

// Every scene, template and data asset, read, parsed, built and checked into a fresh
// world, which is made and dropped outside the timing. Loading reads pictures as the game
// does (headers; pixels on first drawing); checking decodes each one in full.
void LoadAll(benchmark::State& state, engine::ContentLoader::Pictures pictures) {
  std::size_t problems = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir;
    auto world = rsbench::FreshWorld(dir);
    state.ResumeTiming();
    engine::ContentErrors errors;
    world->Get<engine::ContentLoader>().CheckAll(errors, pictures);
    problems = errors.size();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["errors"] = static_cast<double>(problems);
}
void BM_LoadAllContent(benchmark::State& state) { LoadAll(state, engine::ContentLoader::Pictures::AsPlayed); }
void BM_CheckAllContent(benchmark::State& state) { LoadAll(state, engine::ContentLoader::Pictures::Decoded); }
BENCHMARK(BM_LoadAllContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAllContent)->Unit(benchmark::kMillisecond);

// The level with the most bytes, loaded once; each round clones it into the running
// world and brings it to life. Removing the clone is not timed.
void BM_InstantiateLargestLevel(benchmark::State& state) {
  std::string dir;
  auto world = rsbench::FreshWorld(dir);
  std::string largest;
  std::uintmax_t size = 0;
  for (auto& f : ContentFiles(dir)) {
    const std::string rel = fs::relative(f, dir).generic_string();
    if (rel.rfind("Levels/Level", 0) == 0 && fs::file_size(f) > size) {
      size = fs::file_size(f);
      largest = rel;
    }
  }
  engine::ContentErrors errors;
  engine::GameObject* level = world->Get<engine::ContentLoader>().LoadTemplate(largest, errors);
  if (!level) {
    state.SkipWithError(("cannot load " + largest).c_str());
    return;
  }
  for (auto _ : state) {
    engine::GameObject* clone = world->Instantiate(level);
    state.PauseTiming();
    world->DestroyImmediate(clone);
    state.ResumeTiming();
  }
  state.SetLabel(largest);
}
BENCHMARK(BM_InstantiateLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
