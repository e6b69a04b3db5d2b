// The recycling scroller: a frame of a list being dragged, with 10 items and with 10,000.
// Only the views in sight exist, so the two should cost the same. Then the same drag in
// the game's own level-select popup, over the whole scene the player has open.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "app/PlayerScript.h"
#include "bench/AllocationCounter.h"
#include "bench/HeadlessGame.h"
#include "engine/EngineModules.h"
#include "engine/core/GameObject.h"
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

// Wins the last level, whose "Next" opens level select over the stage (as the level-select
// scenario plays it), then drags its list up and down as above.
static void BM_DragLevelSelectFrame(benchmark::State& state) {
  std::string error;
  app::PlayerScript player;
  if (!player.Parse("open.play",
                    "wait 0.5\nset Values/CurLevelIndex.json 39\nset Values/LastLevelIndex.json 39\n"
                    "tap Canvas/Home/PlayButton\nwait-until answers 10\nanswer 2\nwait 2.5\nanswer 1\nwait 2.3\n"
                    "answer 3\nwait-until popup levels_done 3\ntap Popups/LevelsDonePopup(Clone)/Panel/Ok\n"
                    "tap Popups/LevelCompletedPopup(Clone)/Panel/Next\nwait-until popup level_select 3\n"
                    "wait 1\ndismiss-ad\nwait 0.5\n",
                    error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto host = rsbench::MakeHeadlessGame(std::filesystem::temp_directory_path() / "rs-bench-level-select",
                                        "Scenes/Home.json", error);
  if (!host || !host->Start(error) || !rsbench::PlayScript(player, *host, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::World& world = host->world();
  engine::GameObject* list = world.FindByPath("Popups/LevelSelectPopup(Clone)/Panel/List");
  if (!list) {
    state.SkipWithError("no level-select list");
    return;
  }
  // The list's centre on screen: a tap there lands on it.
  const engine::Vector2 screen = world.ScreenSize();
  const engine::Vector2 at{screen.x * 0.5f, screen.y * 0.45f};
  auto* scroller = list->GetComponent<engine::EnhancedScroller>();
  auto& input = engine::Input::Of(world);
  input.QueuePointerDown(at);
  world.Step();
  float y = at.y, step = 7;
  float lowest = scroller ? scroller->scrollPosition() : 0, highest = lowest;
  for (int i = 0; i < 1000; ++i) {
    y += step;
    if (y > at.y + 300 || y < at.y - 300) step = -step;
    input.QueuePointerMove({at.x, y});
    world.Step();
    if (scroller) {
      lowest = std::min(lowest, scroller->scrollPosition());
      highest = std::max(highest, scroller->scrollPosition());
    }
  }
  if (!scroller || highest - lowest < 100) {  // a drag that misses the list measures nothing
    state.SkipWithError("the drag does not move the level-select list");
    return;
  }
  const long long before = gAllocations.load();
  for (auto _ : state) {
    y += step;
    if (y > at.y + 300 || y < at.y - 300) step = -step;
    input.QueuePointerMove({at.x, y});
    world.Step();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DragLevelSelectFrame)->Unit(benchmark::kMicrosecond);
