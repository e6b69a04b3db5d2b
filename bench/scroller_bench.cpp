// The recycling scroller: a frame of a list being dragged, with 10 items and with 10,000.
// Only the views in sight exist, so the two should cost the same.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/Image.h"

namespace {

class Feed : public engine::Component, public engine::IEnhancedScrollerDelegate {
 public:
  int count = 0;
  engine::EnhancedScrollerCellView* cellTemplate = nullptr;
  int GetNumberOfCells(engine::EnhancedScroller&) override { return count; }
  float GetCellViewSize(engine::EnhancedScroller&, int) override { return 200; }
  engine::EnhancedScrollerCellView* GetCellView(engine::EnhancedScroller& s, int, int) override {
    return s.GetCellView(cellTemplate);
  }
};

}  // namespace

// Each frame the finger moves 7 pixels along a 1000-tall list of 200-tall cells, back and
// forth over 900 pixels (within the 10-item list's 1000 of scrolling): a view is
// recycled and another filled every 200 / 7 frames.
static void BM_DragFrame(benchmark::State& state) {
  engine::RegisterEngineTypes();
  engine::World world;
  engine::InstallEngine(world);
  engine::GameObject* canvas = world.CreateGameObject("Canvas", nullptr, true);
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* list = world.CreateGameObject("List", canvas->transform(), true);
  engine::RectTransform::Of(list->transform())->SetSizeDelta({1080, 1000});
  list->AddComponent<engine::Image>();
  auto* scroller = list->AddComponent<engine::EnhancedScroller>();
  scroller->SetMovementType(engine::EnhancedScroller::MovementType::Clamped);
  engine::GameObject* cell = world.CreateGameObject("Cell", nullptr, true);
  cell->SetActive(false);
  cell->AddComponent<engine::Image>();
  auto* feed = list->AddComponent<Feed>();
  feed->count = static_cast<int>(state.range(0));
  feed->cellTemplate = cell->AddComponent<engine::EnhancedScrollerCellView>();
  scroller->SetDelegate(feed);
  world.Step();
  scroller->ReloadData();
  auto& input = engine::Input::Of(world);
  const engine::Vector2 at{540, 960};
  input.QueuePointerDown(at);
  world.Step();
  float y = at.y, step = 7;
  for (int i = 0; i < 1000; ++i) {  // every view this loop needs exists before timing
    y += step;
    if (y > at.y + 900 || y < at.y) step = -step;
    input.QueuePointerMove({at.x, y});
    world.Step();
  }
  const long long before = gAllocations.load();
  for (auto _ : state) {
    y += step;
    if (y > at.y + 900 || y < at.y) step = -step;
    input.QueuePointerMove({at.x, y});
    world.Step();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["views"] = scroller->createdCellCount();
}
BENCHMARK(BM_DragFrame)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);
