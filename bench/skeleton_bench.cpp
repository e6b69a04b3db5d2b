// A 30-bone, 20-slot skeleton playing a looping animation (every bone turned on a Bézier
// curve and moved, ten slots tinted, five switching attachments): one frame of posing
// (advance the tracks, apply, world transforms) and one of posing and drawing (the quads
// submitted to SDL_Renderer on the headless device), with their allocations.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderResources.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace fs = std::filesystem;

namespace {

// The generator below relies on these sizes: slot i hangs on bone i + 1, so kSlots must stay below
// kBones, and the animation names slots up to s14, so kSlots must be at least 15.
constexpr int kBones = 30, kSlots = 20;

// Builds the skeleton file as text, section by section. Each loop writes its own separating
// commas, so a section's first entry must go without one.
std::string SkeletonJson() {
  std::ostringstream j;
  j << R"({ "skeleton": { "spine": "4.1.24", "images": "./parts/" }, "bones": [ { "name": "b0" })";
  // Parent (i - 1) / 2 gives a binary tree: b1 and b2 hang on b0, b29 on b14. A parent's index is
  // always below its child's, so parents are listed first.
  for (int i = 1; i < kBones; ++i)
    j << R"(, { "name": "b)" << i << R"(", "parent": "b)" << (i - 1) / 2 << R"(", "x": 30, "rotation": )"
      << (i * 13) % 90 << " }";
  j << R"(], "slots": [)";
  for (int i = 0; i < kSlots; ++i)
    j << (i ? "," : "") << R"({ "name": "s)" << i << R"(", "bone": "b)" << i + 1 << R"(", "attachment": "a" })";
  j << R"(], "skins": [ { "name": "default", "attachments": {)";
  // Each slot gets both "a" and "b", since the switching slots need a second attachment to find.
  // Both use the one picture and differ in size, 24x16 against 16x24.
  for (int i = 0; i < kSlots; ++i)
    j << (i ? "," : "") << R"("s)" << i
      << R"(": { "a": { "path": "part", "width": 24, "height": 16 }, "b": { "path": "part", "width": 16, "height": 24 } })";
  j << R"(} } ], "animations": { "run": { "bones": {)";
  // Rotation goes from 0 to 20 degrees at 0.5 s and back to 0 at 1 s, while the translation runs
  // straight to (4, -3) and starts over with each loop.
  for (int i = 0; i < kBones; ++i)
    j << (i ? "," : "") << R"("b)" << i
      << R"(": { "rotate": [ { "curve": [0.25, 0, 0.75, 20] }, { "time": 0.5, "value": 20,
        "curve": [0.75, 20, 0.9, 0] }, { "time": 1 } ], "translate": [ {}, { "time": 1, "x": 4, "y": -3 } ] })";
  j << R"(}, "slots": {)";
  for (int i = 0; i < 10; ++i)
    j << (i ? "," : "") << R"("s)" << i
      << R"(": { "rgba": [ { "color": "ffffffff" }, { "time": 1, "color": "ff8080c0" } ] })";
  // The comma is unconditional because the loop above has already written s0 to s9 into the same
  // object.
  for (int i = 10; i < 15; ++i)
    j << R"(, "s)" << i << R"(": { "attachment": [ { "name": "a" }, { "time": 0.5, "name": "b" } ] })";
  j << "} } } }";
  return j.str();
}

// The world owns the objects behind both raw pointers, so they are valid only while it lives.
struct Rig {
  fs::path dir;
  std::unique_ptr<engine::World> world;
  engine::SkeletonAnimation* skeleton = nullptr;
  engine::Camera* camera = nullptr;
};

// Writes the skeleton and its picture to an emptied temporary folder, then loads them through the
// content loader. On false, error holds the reason and the rig is only partly filled.
bool MakeRig(Rig& rig, std::string& error) {
  rig.dir = fs::temp_directory_path() / "rs-bench-skeleton";
  fs::remove_all(rig.dir);
  fs::create_directories(rig.dir / "Skeletons/parts");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader reads it.
  std::ofstream(rig.dir / "Skeletons/Rig.json") << SkeletonJson();
  engine::Picture part(32, 32);
  part.Fill(200, 120, 60, 255);
  if (!part.SavePng(rig.dir / "Skeletons/parts/part.png", error)) return false;
  engine::RegisterEngineTypes();
  engine::World::Options o;
  o.screenSize = {1080, 1920};
  rig.world = std::make_unique<engine::World>(std::move(o));
  engine::InstallEngine(*rig.world, engine::EngineConfig(rig.dir));
  engine::ContentErrors errors;
  // The cast gives null both for a failed load and for a resource of another type. The second may
  // leave no errors, hence the fallback text below.
  auto* data = dynamic_cast<engine::SkeletonData*>(
      rig.world->Get<engine::ContentLoader>().LoadResource("skeleton", "Skeletons/Rig.json", errors));
  if (!data) {
    error = errors.empty() ? "no skeleton" : errors.front().ToString();
    return false;
  }
  engine::GameObject* cam = rig.world->CreateGameObject("Main Camera");
  rig.camera = cam->AddComponent<engine::Camera>();
  cam->transform()->SetPosition({0, 0, -10});
  rig.skeleton = rig.world->CreateGameObject("Rig")->AddComponent<engine::SkeletonAnimation>();
  rig.skeleton->SetSkeletonData(data);
  // Looping keeps the pose changing however many iterations the benchmark runs.
  rig.skeleton->animationState()->SetAnimation(0, "run", true);
  return true;
}

// The order matters: the track time moves first, the animation then sets the bones' local values,
// and the world transforms are computed from those. At 1/60 s a call, the one-second loop takes 60
// calls.
void Pose(engine::SkeletonAnimation& s) {
  engine::AnimationState& state = *s.animationState();
  engine::Skeleton& skeleton = *s.skeleton();
  state.Update(1.0f / 60);
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
}

void BM_SkeletonPose(benchmark::State& state) {
  Rig rig;
  std::string error;
  if (!MakeRig(rig, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Poses a few times before the count is read, so that first-use allocations stay out of the
  // per-frame figure.
  for (int i = 0; i < 3; ++i) Pose(*rig.skeleton);
  const long long before = gAllocations.load();
  for (auto _ : state) {
    Pose(*rig.skeleton);
    benchmark::DoNotOptimize(rig.skeleton->skeleton()->bones().back().worldX);
  }
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkeletonPose)->Unit(benchmark::kMicrosecond);

// Posing and building the quads with no device underneath: the engine's own share of a
// frame (the geometry call returns at once).
void BM_SkeletonPoseAndBuildQuads(benchmark::State& state) {
  Rig rig;
  std::string error;
  if (!MakeRig(rig, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::RenderResources resources;
  engine::RenderContext ctx(*rig.world, resources);
  // The context and resources outlive each call, so buffers grown in the warm-up frames can be
  // reused by the timed ones.
  auto frame = [&] {
    Pose(*rig.skeleton);
    ctx.Begin(nullptr, {1080, 1920}, {1080, 1920});
    ctx.SetView(rig.camera);
    rig.skeleton->Draw(ctx);
    ctx.End();
  };
  for (int i = 0; i < 3; ++i) frame();
  const long long before = gAllocations.load();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(ctx.scratchVertices().data());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkeletonPoseAndBuildQuads)->Unit(benchmark::kMicrosecond);

void PoseAndDraw(benchmark::State& state, engine::HeadlessDevice::Kind kind) {
  Rig rig;
  std::string error;
  if (!MakeRig(rig, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::HeadlessDevice* device = engine::HeadlessDevice::Get(kind, &rig.world->log());
  // The null check comes first, so BindTarget is called only on a device that exists.
  if (!device || !device->BindTarget(1080, 1920)) {
    state.SkipWithError("no headless renderer");
    return;
  }
  SDL_Renderer* r = device->renderer();
  engine::RenderResources resources;
  resources.Bind(r);
  engine::RenderContext ctx(*rig.world, resources);
  auto frame = [&] {
    Pose(*rig.skeleton);
    ctx.Begin(r, {1080, 1920}, {1080, 1920});
    ctx.SetView(rig.camera);
    rig.skeleton->Draw(ctx);
    ctx.End();
  };
  for (int i = 0; i < 3; ++i) {  // textures made, buffers grown
    frame();
    device->Flush();
  }
  long long allocations = 0;
  for (auto _ : state) {
    // Read afresh in each iteration, so that allocations made by Flush are left out of the sum.
    const long long before = gAllocations.load();
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    allocations += gAllocations.load() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    device->Flush();  // SDL's own drawing, outside the figure
  }
  // Releases what was made on this renderer while the device is still in use here, before its
  // target is unbound.
  resources.Release();
  device->UnbindTarget();
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetLabel(device->name());
}
void BM_SkeletonPoseAndDraw(benchmark::State& state) { PoseAndDraw(state, engine::HeadlessDevice::Preferred()); }
// UseManualTime makes the benchmark report the times passed to SetIterationTime; without it the
// Flush would count too.
BENCHMARK(BM_SkeletonPoseAndDraw)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same on SDL's software renderer, whose queue costs the same wherever it runs.
void BM_SkeletonPoseAndDrawSoftware(benchmark::State& state) {
  PoseAndDraw(state, engine::HeadlessDevice::Kind::Software);
}
BENCHMARK(BM_SkeletonPoseAndDrawSoftware)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
