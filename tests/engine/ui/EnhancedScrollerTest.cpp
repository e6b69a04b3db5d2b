#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/EnhancedScroller.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class TestCell : public EnhancedScrollerCellView {
 public:
  static void Register(Registry& r) { r.Add<TestCell, EnhancedScrollerCellView>("test.TestCell"); }
  int shows = -1;  // the data index the delegate last filled it for
};

// Feeds `count` cells of `size` each (or sizes[i] when given) and counts taps on cells.
class TestFeed : public Component, public IEnhancedScrollerDelegate {
 public:
  int count = 0;
  float size = 100;
  std::vector<float> sizes;
  TestCell* cellTemplate = nullptr;
  std::vector<int> tapped;
  int GetNumberOfCells(EnhancedScroller&) override { return count; }
  float GetCellViewSize(EnhancedScroller&, int i) override {
    return sizes.empty() ? size : sizes[static_cast<size_t>(i)];
  }
  EnhancedScrollerCellView* GetCellView(EnhancedScroller& s, int dataIndex, int) override {
    auto* cell = static_cast<TestCell*>(s.GetCellView(cellTemplate));
    cell->shows = dataIndex;
    Button* b = cell->GetComponent<Button>();
    b->onClick().RemoveAllListeners();
    b->onClick().AddListener([this, cell] { tapped.push_back(cell->shows); });
    return cell;
  }
};

// A vertical scroller 1080 wide and 500 tall in the middle of the screen; cells are
// buttons the full width of the list.
class UiScrollerTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    Registry::Get().Once("test.scroller", [](Registry& r) { TestCell::Register(r); });
    Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("list", canvas->transform(), {1080, 500});
    view->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0});
    scroller = view->gameObject()->AddComponent<EnhancedScroller>();
    RectTransform* t = MakeRect("cell", nullptr, {10, 10});
    t->gameObject()->SetActive(false);
    t->gameObject()->AddComponent<Image>();
    t->gameObject()->AddComponent<Button>();
    feed = view->gameObject()->AddComponent<TestFeed>();
    feed->cellTemplate = t->gameObject()->AddComponent<TestCell>();
    scroller->SetDelegate(feed);
  }
  // The data indices shown, in order, each checked against where its cell sits.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (Transform* t : scroller->container()->children()) {
      if (!t->gameObject()->activeSelf()) continue;
      auto* cell = t->gameObject()->GetComponent<TestCell>();
      EXPECT_EQ(cell->shows, cell->dataIndex);
      EXPECT_TRUE(scroller->GetCellViewAtDataIndex(cell->dataIndex) == cell);
      out.push_back(cell->dataIndex);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Top edge of a shown cell below the viewport's top edge, in screen pixels.
  float TopOf(int dataIndex) {
    Vector3 v[4], c[4];
    RectTransform::Of(scroller->transform())->GetWorldCorners(v);
    RectTransform::Of(scroller->GetCellViewAtDataIndex(dataIndex)->transform())->GetWorldCorners(c);
    return v[1].y - c[1].y;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  static constexpr Vector2 kCenter{540, 960};

  EnhancedScroller* scroller = nullptr;
  TestFeed* feed = nullptr;
};

using Ints = std::vector<int>;

TEST_F(UiScrollerTest, ShowsOnlyTheCellsInViewAndRecyclesThemWhileScrolling) {
  feed->count = 10000;
  scroller->SetSpacing(20);
  scroller->SetPadding({0, 0, 30, 10});
  world->Step();
  scroller->ReloadData();
  // 30 of padding, then cells of 100 every 120: 500 tall shows cells 0 to 3 (3 ends at 490).
  EXPECT_EQ(Shown(), (Ints{0, 1, 2, 3}));
  EXPECT_FLOAT_EQ(TopOf(0), 30);
  EXPECT_FLOAT_EQ(TopOf(3), 30 + 3 * 120);
  EXPECT_FLOAT_EQ(scroller->contentSize(), 30 + 10000 * 100 + 9999 * 20 + 10);
  EXPECT_TRUE(scroller->GetComponent<RectMask2D>()) << "what lies outside the viewport is clipped";

  // Through the whole list a viewport at a time and back: never more views than fit in
  // the viewport plus one on each side.
  int most = 0;
  for (float p = 0; p <= scroller->ScrollSize(); p += 5000) {
    scroller->SetScrollPosition(p);
    most = std::max(most, scroller->createdCellCount());
    ASSERT_LE(scroller->activeCellCount(), 5 + 2);
  }
  EXPECT_LE(most, 5 + 2);
  scroller->SetScrollPosition(scroller->ScrollSize());
  EXPECT_EQ(Shown().back(), 9999);
  EXPECT_FLOAT_EQ(TopOf(9999), 500 - 10 - 100) << "the last cell ends at the bottom padding";

  scroller->SetScrollPosition(30 + 120 * 500 + 60);  // half of cell 500 and the gap above 501
  EXPECT_EQ(Shown(), (Ints{500, 501, 502, 503, 504}));
  EXPECT_FLOAT_EQ(TopOf(501), 60);

  scroller->ClearActive();
  EXPECT_EQ(scroller->activeCellCount(), 0);
  EXPECT_EQ(scroller->GetCellViewAtDataIndex(501), nullptr);
  const int made = scroller->createdCellCount();
  scroller->ReloadData(0.5f);
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), scroller->ScrollSize() / 2) << "reload with a scroll-position factor";
  EXPECT_EQ(scroller->createdCellCount(), made) << "the recycled views came back";
}

TEST_F(UiScrollerTest, JumpsPutTheCellWhereAsked) {
  feed->count = 20;
  feed->sizes.assign(20, 100);
  feed->sizes[5] = 300;
  scroller->SetSpacing(10);
  world->Step();
  scroller->ReloadData();
  struct Case {
    int index;
    float viewport, cell;
    float wantPosition;
  } cases[] = {
      {3, 0, 0, 330},                              // leading edge at the top
      {5, 0.5f, 0.5f, 550 + 150 - 250},            // centred
      {5, 0, 1, 850},                              // the cell's far edge at the top
      {0, 0.5f, 0.5f, 0},                          // kept within the start
      {19, 0, 0, 20 * 100 + 200 + 19 * 10 - 500},  // and the end
      {99, 0, 0, 20 * 100 + 200 + 19 * 10 - 500},  // past the end: the last cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    scroller->JumpToDataIndex(c.index, c.viewport, c.cell);
    EXPECT_FLOAT_EQ(scroller->scrollPosition(), c.wantPosition);
  }
  scroller->JumpToDataIndex(5, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(TopOf(5), 100);
}

TEST_F(UiScrollerTest, HorizontalListRunsLeftToRight) {
  scroller->SetScrollDirection(EnhancedScroller::ScrollDirection::Horizontal);
  RectTransform::Of(scroller->transform())->SetSizeDelta({500, 300});
  scroller->SetPadding({15, 0, 20, 20});
  feed->count = 12;
  world->Step();
  scroller->ReloadData();
  EXPECT_EQ(Shown(), (Ints{0, 1, 2, 3, 4}));
  Vector3 v[4], c[4];
  RectTransform::Of(scroller->transform())->GetWorldCorners(v);
  RectTransform::Of(scroller->GetCellViewAtDataIndex(1)->transform())->GetWorldCorners(c);
  EXPECT_FLOAT_EQ(c[0].x - v[0].x, 115);
  EXPECT_FLOAT_EQ(c[1].y - c[0].y, 300 - 40) << "padding across the list";

  // Dragging left moves a horizontal list on.
  input().QueueDrag({540, 960}, {340, 960}, 4);
  Frames(5);
  EXPECT_GT(scroller->scrollPosition(), 150);
}

TEST_F(UiScrollerTest, DragFollowsTheFingerThenGlidesAndSpringsBackAtTheEnds) {
  feed->count = 100;
  world->Step();
  scroller->ReloadData();
  input().QueueDrag(kCenter, {kCenter.x, kCenter.y + 200}, 10);
  Frames(10);
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 180) << "up 180 pixels so far, 180 along the list";
  EXPECT_TRUE(scroller->isDragging());
  world->Step();  // the last move and the release
  EXPECT_FALSE(scroller->isDragging());
  EXPECT_GT(scroller->scrollPosition(), 200) << "released moving: it is already gliding";
  EXPECT_GT(scroller->velocity(), 0);
  const float released = scroller->scrollPosition();
  Frames(30);
  EXPECT_GT(scroller->scrollPosition(), released + 100) << "it glides on after release";
  Frames(600);
  EXPECT_EQ(scroller->velocity(), 0) << "and comes to rest";
  const float rest = scroller->scrollPosition();
  Frames(5);
  EXPECT_EQ(scroller->scrollPosition(), rest);

  // Pulled down past the start it stretches less than the finger moved, then springs back.
  scroller->SetScrollPosition(0);
  input().QueuePointerDown(kCenter);
  world->Step();
  input().QueuePointerMove({kCenter.x, kCenter.y - 300});
  world->Step();
  EXPECT_LT(scroller->scrollPosition(), 0);
  EXPECT_GT(scroller->scrollPosition(), -300);
  input().QueuePointerUp({kCenter.x, kCenter.y - 300});
  Frames(120);
  EXPECT_EQ(scroller->scrollPosition(), 0);

  // A clamped list does not stretch.
  scroller->SetMovementType(EnhancedScroller::MovementType::Clamped);
  input().QueueDrag(kCenter, {kCenter.x, kCenter.y - 300}, 3);
  Frames(4);
  EXPECT_EQ(scroller->scrollPosition(), 0);
}

TEST_F(UiScrollerTest, TapReachesTheCellButtonAndADragDoesNot) {
  feed->count = 100;
  world->Step();
  scroller->ReloadData();
  // The viewport's top is at 960 + 250; cell 1 spans 100..200 below it.
  const Vector2 onCell1{540, 960 + 250 - 150};
  Tap(onCell1);
  EXPECT_EQ(feed->tapped, Ints{1});
  input().QueueDrag(onCell1, {onCell1.x, onCell1.y + 100}, 5);
  Frames(6);
  EXPECT_EQ(feed->tapped, Ints{1}) << "a drag scrolls and clicks nothing";
  EXPECT_GT(scroller->scrollPosition(), 99);
}

TEST_F(UiScrollerTest, WheelStepsMoveTheListWithinItsEnds) {
  feed->count = 100;
  scroller->SetScrollSensitivity(50);
  world->Step();
  scroller->ReloadData();
  input().QueueScroll(kCenter, {0, -3});  // toward the user: on down the list
  world->Step();
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 150);
  input().QueueScroll(kCenter, {0, 10});
  world->Step();
  EXPECT_FLOAT_EQ(scroller->scrollPosition(), 0);
}

TEST_F(UiScrollerTest, WithoutADelegateOrCellsThereIsNothingToShow) {
  scroller->ReloadData();
  EXPECT_EQ(scroller->activeCellCount(), 0);
  scroller->SetDelegate(nullptr);
  scroller->ReloadData();
  scroller->JumpToDataIndex(3);
  EXPECT_EQ(scroller->numberOfCells(), 0);
  EXPECT_EQ(scroller->scrollPosition(), 0);
  feed->count = 5;
  scroller->SetDelegate(feed);
  world->DestroyImmediate(feed);
  scroller->ReloadData();
  EXPECT_EQ(scroller->numberOfCells(), 0) << "a destroyed delegate is no delegate";
}

}  // namespace
}  // namespace engine::uitest
