#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRegistry.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiLayoutTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    Canvas* canvas = MakeCanvas();
    row = MakeRect("row", canvas->transform(), {1000, 300});
    group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(20);
    group->SetPadding({10, 30, 5, 15});
    group->SetChildControlWidth(false);
    group->SetChildControlHeight(false);
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    kids = {MakeRect("a", row, {100, 50}, {400, 400}), MakeRect("b", row, {200, 80}),
            MakeRect("hidden", row, {999, 999}), MakeRect("c", row, {150, 60})};
    kids[2]->gameObject()->SetActive(false);
  }
  // Left edge from the row's left edge, top edge from the row's top edge, size.
  Rect Placement(RectTransform* rt) {
    Vector3 r[4], k[4];
    row->GetWorldCorners(r);
    rt->GetWorldCorners(k);
    return {k[0].x - r[0].x, r[1].y - k[1].y, k[2].x - k[0].x, k[1].y - k[0].y};
  }
  std::vector<Rect> Shown() { return {Placement(kids[0]), Placement(kids[1]), Placement(kids[3])}; }

  RectTransform* row = nullptr;
  HorizontalLayoutGroup* group = nullptr;
  std::vector<RectTransform*> kids;
};

void ExpectNear(const std::vector<Rect>& got, const std::vector<Rect>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3);
    EXPECT_NEAR(got[i].width, want[i].width, 1e-3);
    EXPECT_NEAR(got[i].height, want[i].height, 1e-3);
  }
}

TEST_F(UiLayoutTest, PlacesChildrenBySpacingPaddingAndAlignment) {
  // Row 1000 x 300; children 100, 200 and 150 wide keep their sizes. Their widths, the
  // two gaps of 20 and the paddings 10 + 30 take 530, leaving 470 to place by alignment.
  struct Case {
    TextAnchor alignment;
    bool reverse;
    std::vector<Rect> want;  // left, top, width, height
  } cases[] = {
      {TextAnchor::UpperLeft, false, {{10, 5, 100, 50}, {130, 5, 200, 80}, {350, 5, 150, 60}}},
      // Vertically centred in the 280 between the top and bottom paddings.
      {TextAnchor::MiddleCenter, false, {{245, 120, 100, 50}, {365, 105, 200, 80}, {585, 115, 150, 60}}},
      {TextAnchor::LowerRight, false, {{480, 235, 100, 50}, {600, 205, 200, 80}, {820, 225, 150, 60}}},
      {TextAnchor::UpperLeft, true, {{400, 5, 100, 50}, {180, 5, 200, 80}, {10, 5, 150, 60}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    group->SetChildAlignment(c.alignment);
    group->SetReverseArrangement(c.reverse);
    group->SetLayoutHorizontal();
    group->SetLayoutVertical();
    ExpectNear(Shown(), c.want);
  }
  EXPECT_EQ(kids[2]->sizeDelta(), (Vector2{999, 999})) << "an inactive child is left alone";
}

TEST_F(UiLayoutTest, FrameLaysOutWithoutBeingAsked) {
  world->Step();
  ExpectNear(Shown(), {{10, 5, 100, 50}, {130, 5, 200, 80}, {350, 5, 150, 60}});
  kids[1]->gameObject()->SetActive(false);
  world->Step();
  EXPECT_NEAR(Placement(kids[3]).x, 130, 1e-3) << "the row closes up when a child is switched off";
}

TEST_F(UiLayoutTest, ControlledAndExpandedChildrenShareTheRow) {
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(true);
  world->Step();
  // 1000 less paddings (40) and gaps (40), in three equal shares; full inner height.
  const float w = 920.0f / 3;
  ExpectNear(Shown(), {{10, 5, w, 280}, {10 + w + 20, 5, w, 280}, {10 + 2 * (w + 20), 5, w, 280}});
}

TEST_F(UiLayoutTest, ExpandWithoutControlSpreadsCellsNotSizes) {
  group->SetChildForceExpandWidth(true);
  group->SetChildAlignment(TextAnchor::UpperCenter);
  world->Step();
  // Each cell is the child's width plus a third of the 470 left over; the child sits centred in it.
  const float extra = 470.0f / 3;
  ExpectNear(Shown(), {{10 + extra / 2, 5, 100, 50},
                       {10 + 100 + extra + 20 + extra / 2, 5, 200, 80},
                       {10 + 300 + 2 * extra + 40 + extra / 2, 5, 150, 60}});
}

TEST_F(UiLayoutTest, ControlledWidthUsesAnImageNativeSize) {
  WriteFile("Art/p.png", PngBytes(37, 21));
  std::string error;
  auto sprite = Sprite::Load(root / "Art/p.png", "Art/p.png", error);
  ASSERT_TRUE(sprite) << error;
  kids[0]->gameObject()->AddComponent<Image>()->SetSprite(sprite.get());
  group->SetChildControlWidth(true);
  group->SetLayoutHorizontal();
  // The image prefers 37; the other two have no layout element and get nothing.
  ExpectNear({Placement(kids[0])}, {{10, Placement(kids[0]).y, 37, 50}});
  EXPECT_NEAR(Placement(kids[1]).x, 67, 1e-3);
  EXPECT_NEAR(Placement(kids[1]).width, 0, 1e-3);
  EXPECT_NEAR(Placement(kids[3]).x, 87, 1e-3);

  float min = 0, preferred = 0, flexible = 0;
  group->GetLayoutSizes(0, min, preferred, flexible);
  EXPECT_FLOAT_EQ(preferred, 37 + 40 + 40) << "what the row asks of a group around it";
}

TEST_F(UiLayoutTest, LaysOutOnlyWhenSomethingItDependsOnChanged) {
  LayoutRegistry& layout = LayoutRegistry::Of(*world);
  world->Step();
  world->Step();
  EXPECT_EQ(layout.lastRounds(), 0) << "an idle frame lays out nothing";
  const Rect settled = Placement(kids[3]);

  // Each change moves the third shown child; the next frame puts it right with no other help.
  struct Case {
    const char* what;
    std::function<void()> change;
    float wantX;  // the third shown child's left edge afterwards
  } cases[] = {
      {"a child grew",
       [&] {
         kids[0]->SetSizeDelta({140, 50});
       },
       390},
      {"a hidden child came back", [&] { kids[2]->gameObject()->SetActive(true); }, 390 + 999 + 20},
      {"it went again", [&] { kids[2]->gameObject()->SetActive(false); }, 390},
      {"the spacing", [&] { group->SetSpacing(0); }, 350},
      {"a child moved to the front", [&] { kids[3]->SetAsFirstSibling(); }, 10},
      {"a new child",
       [&] {
         MakeRect("d", row, {30, 30})->SetAsFirstSibling();
       },
       40},
      {"a child left", [&] { world->FindByPath("Canvas/row/d")->transform()->SetParent(nullptr); }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    world->Step();
    EXPECT_GE(layout.lastRounds(), 1);
    EXPECT_NEAR(Placement(kids[3]).x, c.wantX, 1e-3);
    world->Step();
    EXPECT_EQ(layout.lastRounds(), 0) << "and then rests";
  }
  EXPECT_NE(settled.x, Placement(kids[3]).x);
}

TEST_F(UiLayoutTest, RowInsideARowSettlesInTheSameFrame) {
  // The outer row sizes an inner row's width; the inner row centres its one child in it.
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  for (RectTransform* k : kids) k->gameObject()->SetActive(false);
  RectTransform* inner = MakeRect("inner", row, {10, 100});
  auto* innerGroup = inner->gameObject()->AddComponent<HorizontalLayoutGroup>();
  innerGroup->SetChildControlWidth(false);
  innerGroup->SetChildControlHeight(false);
  innerGroup->SetChildForceExpandWidth(false);
  innerGroup->SetChildAlignment(TextAnchor::UpperCenter);
  RectTransform* dot = MakeRect("dot", inner, {100, 20});
  world->Step();
  EXPECT_NEAR(inner->size().x, 1000 - 40, 1e-3);
  Vector3 c[4];
  dot->GetWorldCorners(c);
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 540 - 500 + 10 + 960.0f / 2, 1e-3) << "centred in the inner row's final width";

  row->SetSizeDelta({600, 300});
  world->Step();
  EXPECT_NEAR(inner->size().x, 600 - 40, 1e-3);
  dot->GetWorldCorners(c);
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 540 - 300 + 10 + 560.0f / 2, 1e-3);
  world->Step();
  EXPECT_EQ(LayoutRegistry::Of(*world).lastRounds(), 0);

  // A disabled group is forgotten by the registry and left alone.
  const size_t groups = LayoutRegistry::Of(*world).controllerCount();
  innerGroup->SetEnabled(false);
  EXPECT_EQ(LayoutRegistry::Of(*world).controllerCount(), groups - 1);
  dot->SetSizeDelta({50, 20});
  world->Step();
  dot->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x - c[0].x, 50, 1e-3);
}

}  // namespace
}  // namespace engine::uitest
