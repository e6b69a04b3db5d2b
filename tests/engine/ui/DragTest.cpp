/*
 * Queues pointer and wheel input, steps the world and checks who hears it when a button sits
 * inside a draggable panel. The recorders and the button's click listener append to one log owned
 * by the fixture, so the order of events on different objects can be compared. Each phase queues
 * input, steps frames and then drains the log, which keeps its events out of the next expectation.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

using Log = std::vector<std::string>;

// A scrolling panel's stand-in: logs its drag and wheel events and sums the drag deltas.
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  Log* log = nullptr;
  Vector2 moved;
  Vector2 scrolled;
  PointerEventData last;
  void OnBeginDrag(const PointerEventData& e) override {
    last = e;
    log->push_back("begin");
  }
  void OnDrag(const PointerEventData& e) override {
    last = e;
    moved = moved + e.delta;
    log->push_back("drag");
  }
  void OnEndDrag(const PointerEventData& e) override {
    last = e;
    log->push_back("end");
  }
  void OnScroll(const PointerEventData& e) override {
    last = e;
    scrolled = scrolled + e.scrollDelta;
    log->push_back("scroll");
  }
};

class UpRecorder : public Component, public IPointerUpHandler {
 public:
  Log* log = nullptr;
  void OnPointerUp(const PointerEventData&) override { log->push_back("button.up"); }
};

// A panel that drags, with a button inside it: the shape of a scrolling list with a cell.
class UiDragTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", canvas->transform(), {600, 600});
    panel->gameObject()->AddComponent<Image>();
    dragger = panel->gameObject()->AddComponent<DragRecorder>();
    dragger->log = &log;
    // Centred in the panel, it covers 100 pixels each way from kCenter, so a press there lands on
    // the button and not on the bare panel.
    RectTransform* cell = MakeRect("cell", panel, {200, 200});
    cell->gameObject()->AddComponent<Image>();
    button = cell->gameObject()->AddComponent<Button>();
    button->onClick().AddListener([this] { log.push_back("click"); });
    cell->gameObject()->AddComponent<UpRecorder>()->log = &log;
  }
  static constexpr Vector2 kCenter{540, 960};
  Log Take() {
    Log out = log;
    log.clear();
    return out;
  }
  EventSystem& events() { return EventSystem::Of(*world); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }

  Log log;
  DragRecorder* dragger = nullptr;
  Button* button = nullptr;
};

TEST_F(UiDragTest, TapOrSmallWobbleClicksTheButtonAndNeverDrags) {
  const float threshold = events().dragThreshold();
  ASSERT_GT(threshold, 0);
  // The second release moves 0.6 of the threshold on both axes, about 0.85 of it along the
  // diagonal, so it stays below by distance as well as by axis.
  struct Case {
    const char* what;
    Vector2 release;
  } cases[] = {{"still", kCenter},
               {"below the threshold", {kCenter.x + threshold * 0.6f, kCenter.y - threshold * 0.6f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Three moves take four frames: the press has one to itself, and the release shares the last
    // move's.
    input().QueueDrag(kCenter, c.release, 3);
    Frames(4);
    EXPECT_EQ(Take(), (Log{"button.up", "click"}));
    EXPECT_FALSE(events().isPressing());
  }
}

TEST_F(UiDragTest, DragPastTheThresholdGoesToThePanelAndCancelsTheClick) {
  input().QueueDrag(kCenter, {kCenter.x, kCenter.y + 100}, 4);
  world->Step();
  EXPECT_EQ(Take(), Log{}) << "pressed, not moved yet";
  world->Step();  // 25 px: past the threshold
  EXPECT_EQ(Take(), (Log{"button.up", "begin", "drag"})) << "the button lets go as the panel takes the press";
  EXPECT_TRUE(events().isDragging());
  EXPECT_TRUE(dragger->last.dragging);
  EXPECT_TRUE(dragger->last.pointerDrag == dragger->gameObject());
  // The press target is empty by now: the button was let go when the drag began, so the later
  // release cannot click it.
  EXPECT_FALSE(dragger->last.pointerPress);
  Frames(3);
  EXPECT_EQ(Take(), (Log{"drag", "drag", "drag", "end"})) << "no click after a drag, even released over the button";
  // Four moves of 25 make 100, so the first drag event carries the movement that crossed the
  // threshold instead of starting from zero.
  EXPECT_EQ(dragger->moved, (Vector2{0, 100})) << "the deltas add up to the whole way";
  EXPECT_EQ(dragger->last.pressPosition, kCenter);
  EXPECT_EQ(dragger->last.position, (Vector2{kCenter.x, kCenter.y + 100}));
  EXPECT_FALSE(events().isDragging());

  // The next press starts afresh.
  Tap(kCenter);
  EXPECT_EQ(Take(), (Log{"button.up", "click"}));
}

TEST_F(UiDragTest, ReleaseAwayFromTheLastMoveIsDraggedToFirst) {
  input().QueuePointerDown(kCenter);
  // No move is queued between press and release, so the 50 pixel jump is known from the release
  // alone and still has to produce a begin and a drag before the end.
  input().QueuePointerUp({kCenter.x - 50, kCenter.y});
  world->Step();
  EXPECT_EQ(Take(), (Log{"button.up", "begin", "drag", "end"}));
  EXPECT_EQ(dragger->moved, (Vector2{-50, 0}));
}

TEST_F(UiDragTest, PanelDestroyedMidDragEndsQuietly) {
  input().QueueDrag(kCenter, {kCenter.x + 90, kCenter.y}, 3);
  Frames(2);
  EXPECT_EQ(Take(), (Log{"button.up", "begin", "drag"}));
  // The cell is a child and goes too, so neither dragger nor button may be used from here on; the
  // log belongs to the fixture and stays readable.
  world->DestroyImmediate(dragger->gameObject());
  Frames(3);
  EXPECT_EQ(Take(), Log{});
  EXPECT_FALSE(events().isPressing());
}

TEST_F(UiDragTest, WheelStepsGoToTheScrollHandlerUnderThePointer) {
  input().QueueScroll(kCenter, {0, 1});
  input().QueueScroll(kCenter, {0, 2});
  input().QueueScroll({10, 10}, {0, 5});  // over nothing
  world->Step();
  EXPECT_EQ(Take(), (Log{"scroll", "scroll"}));
  EXPECT_EQ(dragger->scrolled, (Vector2{0, 3}));
  // The polled total is 1 + 2 + 5 = 8, including the step over nothing, while the panel hears just
  // 1 + 2 = 3.
  EXPECT_EQ(input().mouseScrollDelta(), (Vector2{0, 8})) << "the polled wheel counts every step of the frame";
  world->Step();
  EXPECT_EQ(input().mouseScrollDelta(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace engine::uitest
