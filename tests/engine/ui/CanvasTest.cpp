/*
 * Checks how a canvas gets its scale and its place: from a scaler and the screen size, from a
 * camera, or from its own rectangle when it is nested or in world space. The tests build small
 * scenes through the fixture's world, MakeCanvas and MakeRect, change one thing, and read back
 * sizes, world corners or lookups. Placement is read after world->Step(), which is what applies a
 * change of screen, camera or transform. Scale factors and enclosing canvases are also read with
 * no step in between, because those have to follow enabling and disabling immediately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiCanvasTest : public UiWorldTest {};

class SizeWatcher : public Component {
 public:
  // Read as a difference between two moments, since building the rectangle and its first layout
  // may already have raised it.
  int changes = 0;
  void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(UiCanvasTest, ScalerMapsTheReferenceResolutionOntoTheScreen) {
  using Mode = CanvasScaler::ScreenMatchMode;
  // At 1536 x 2048 the width ratio is about 1.237 and the height ratio about 0.928, so the two can
  // be told apart: Expand takes the smaller, Shrink the larger, and a match of 7 acts like 1. The
  // 1080 x 1920 screen has the reference's own proportions, so both of its rows expect about
  // 0.870.
  struct Case {
    Vector2 screen;
    Mode mode;
    float match;
    float scale;
  } cases[] = {
      // Reference 1242 x 2208 (portrait), as the game's canvases are authored.
      {{1080, 1920}, Mode::MatchWidthOrHeight, 0, 1080.0f / 1242},
      {{1080, 1920}, Mode::MatchWidthOrHeight, 1, 1920.0f / 2208},
      {{1536, 2048}, Mode::MatchWidthOrHeight, 0, 1536.0f / 1242},
      {{1536, 2048}, Mode::MatchWidthOrHeight, 1, 2048.0f / 2208},
      // Halfway on a log scale: the geometric mean of the two ratios.
      {{1536, 2048}, Mode::MatchWidthOrHeight, 0.5f, std::sqrt(1536.0f / 1242 * 2048.0f / 2208)},
      {{1536, 2048}, Mode::MatchWidthOrHeight, 7, 2048.0f / 2208},
      {{1536, 2048}, Mode::Expand, 0, 2048.0f / 2208},
      {{1536, 2048}, Mode::Shrink, 0, 1536.0f / 1242},
      {{0, 2048}, Mode::Expand, 0, 1},
  };
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1242, 2208});
  auto* rt = static_cast<RectTransform*>(canvas->transform());
  // One canvas and scaler serve all rows, so each row also shows that a single step replaces the
  // scale left by the row before. The zero-width row thus has to come back to 1 from about 1.237.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode)
                                    << " match " << c.match);
    world->SetScreenSize(c.screen);
    scaler->SetScreenMatchMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);
    world->Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
    // With no width there is no screen area to cover, so only the scale factor is checked.
    if (c.screen.x <= 0) continue;
    // The canvas is the screen in reference units, scaled back to cover the screen's pixels.
    EXPECT_NEAR(rt->size().x, c.screen.x / c.scale, 1e-2);
    EXPECT_NEAR(rt->size().y, c.screen.y / c.scale, 1e-2);
    // Index 0 is the lower left corner and index 2 the upper right, here in screen pixels. With
    // Shrink at 1536 x 2048 the rectangle is 1242 x 1656 units, and its corners still reach (1536,
    // 2048).
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-2);
    EXPECT_NEAR(corners[0].y, 0, 1e-2);
    EXPECT_NEAR(corners[2].x, c.screen.x, 1e-2);
    EXPECT_NEAR(corners[2].y, c.screen.y, 1e-2);
  }
}

TEST_F(UiCanvasTest, ChildrenFollowAScreenResize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* top = MakeRect("top", canvas->transform(), {0, 100});
  // The anchors span the whole top edge, so the size delta of {0, 100} means the parent's full
  // width and a height of 100. The pivot at the top makes the rectangle hang down from that edge.
  top->SetAnchorMin({0, 1});
  top->SetAnchorMax({1, 1});
  top->SetPivot({0.5f, 1});
  auto* watcher = top->gameObject()->AddComponent<SizeWatcher>();
  world->Step();
  EXPECT_EQ(top->size(), (Vector2{1080, 100}));
  const int before = watcher->changes;
  // A step in which nothing changed must not notify; otherwise listeners would redo their layout
  // each frame.
  world->Step();
  EXPECT_EQ(watcher->changes, before);
  world->SetScreenSize({720, 1280});
  world->Step();
  EXPECT_EQ(top->size(), (Vector2{720, 100}));
  EXPECT_EQ(watcher->changes, before + 1) << "told in the same frame";
  Vector3 corners[4];
  top->GetWorldCorners(corners);
  EXPECT_NEAR(corners[1].y, 1280, 1e-3) << "still pinned to the top of the screen";
}

TEST_F(UiCanvasTest, NestedCanvasAndWorldCanvasKeepTheirPlacement) {
  Canvas* canvas = MakeCanvas();
  RectTransform* inner = MakeRect("inner", canvas->transform(), {200, 100}, {10, 20});
  Canvas* nested = inner->gameObject()->AddComponent<Canvas>();
  // The last argument gives the object a RectTransform, which the cast below depends on.
  GameObject* w = world->CreateGameObject("world", nullptr, true);
  w->SetActive(false);  // as the loader builds it: fields first, then life
  auto* wrt = static_cast<RectTransform*>(w->transform());
  wrt->SetSizeDelta({4, 3});
  wrt->SetPosition({7, 8, 9});
  Canvas* worldCanvas = w->AddComponent<Canvas>();
  worldCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  w->SetActive(true);
  world->Step();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), canvas);
  // A nested canvas keeps its authored rectangle; if it were placed like a root, it would be
  // stretched over the screen and lose both values.
  EXPECT_EQ(inner->size(), (Vector2{200, 100}));
  EXPECT_EQ(inner->anchoredPosition(), (Vector2{10, 20}));
  EXPECT_EQ(wrt->size(), (Vector2{4, 3}));
  EXPECT_EQ(wrt->position(), (Vector3{7, 8, 9}));
  Vector3 p;
  EXPECT_FALSE(worldCanvas->ScreenToCanvasPoint({1, 1}, p)) << "no camera sees it";
}

// A canvas is placed again only when something it follows moved; whatever moved, the next
// frame puts it back over the camera's whole view.
TEST_F(UiCanvasTest, ACameraCanvasFollowsEveryChangeToWhatPlacesIt) {
  GameObject* camObject = world->CreateGameObject("cam");
  camObject->transform()->SetPosition({10, -4, -10});
  auto* cam = camObject->AddComponent<Camera>();
  GameObject* holder = world->CreateGameObject("holder");
  // The parent sits away from the origin, so a placement that forgot to convert from world to
  // parent space would miss the expected corners.
  holder->transform()->SetPosition({3, 2, 1});
  Canvas* canvas = MakeCanvas();
  canvas->transform()->SetParent(holder->transform(), false);
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(10);
  auto* rt = static_cast<RectTransform*>(canvas->transform());
  Transform* parent = holder->transform();

  // The changes pile up: each case starts from what the earlier ones left. Once the parent is
  // turned and unevenly scaled, later camera cases have to cancel that too, and the order of the
  // rows matters.
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a steady frame", [] {}},
      {"the camera moves",
       [&] {
         camObject->transform()->SetPosition({-5, 7, -20});
       }},
      {"the camera turns", [&] { camObject->transform()->SetRotation(Quaternion::Euler(0, 30, 10)); }},
      {"the plane moves", [&] { canvas->SetPlaneDistance(25); }},
      {"the parent moves",
       [&] {
         parent->SetPosition({-8, 1, 4});
       }},
      {"the parent turns", [&] { parent->SetRotation(Quaternion::Euler(15, 0, 0)); }},
      {"the parent grows",
       [&] {
         parent->SetLocalScale({2, 3, 0.5f});
       }},
      {"the rect is moved",
       [&] {
         rt->SetAnchoredPosition({40, -30});
       }},
      {"the rect is moved in depth",
       [&] {
         rt->SetLocalPosition({rt->localPosition().x, rt->localPosition().y, 7});
       }},
      {"the rect is turned", [&] { rt->SetLocalRotation(Quaternion::Euler(0, 0, 45)); }},
      {"the rect is scaled",
       [&] {
         rt->SetLocalScale({1, 1, 1});
       }},
      {"the rect is resized",
       [&] {
         rt->SetSizeDelta({10, 10});
       }},
      {"the rect is re-anchored",
       [&] {
         rt->SetPivot({0, 0});
       }},
      {"the screen turns",
       [&] {
         world->SetScreenSize({1920, 1080});
       }},
      {"the canvas becomes an overlay", [&] { canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay); }},
      {"the overlay is moved",
       [&] {
         rt->SetAnchoredPosition({1, 2});
       }},
      {"the canvas leaves its parent", [&] { canvas->transform()->SetParent(nullptr, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Settles the previous state first, so that the second step has only this case's change to
    // react to.
    world->Step();  // placed as it was
    c.change();
    world->Step();
    const Vector2 screen = world->ScreenSize();
    const bool overlay = canvas->isOverlay();
    // Read after the change, so the expected depth follows the plane when it moves from 10 to 25.
    // An overlay lies at depth 0 with one world unit per screen pixel.
    const float z = overlay ? 0 : canvas->planeDistance();
    const Vector3 lowerLeft = overlay ? Vector3{0, 0, 0} : cam->ScreenToWorldPoint({0, 0, z});
    const Vector3 upperRight =
        overlay ? Vector3{screen.x, screen.y, 0} : cam->ScreenToWorldPoint({screen.x, screen.y, z});
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    for (auto [got, want] : {std::pair{corners[0], lowerLeft}, std::pair{corners[2], upperRight}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3);
      EXPECT_NEAR(got.y, want.y, 1e-3);
      EXPECT_NEAR(got.z, want.z, 1e-3);
    }
    // The canvas owns its pivot as well: the case that sets it to {0, 0} must find it back at the
    // centre.
    EXPECT_EQ(rt->pivot(), (Vector2{0.5f, 0.5f}));
  }
}

// What a canvas finds above it and beside it follows components being enabled and
// disabled, and objects being deactivated, at once.
TEST_F(UiCanvasTest, CanvasesAndScalersAreFoundOnlyWhileEnabled) {
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleFactor(2);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  // No scale mode is chosen, so the scaler's own factor applies and 3 wins over the canvas's 2
  // while the scaler is enabled.
  scaler->SetScaleFactor(3);
  RectTransform* inner = MakeRect("inner", canvas->transform(), {200, 100});
  Canvas* nested = inner->gameObject()->AddComponent<Canvas>();
  RectTransform* leaf = MakeRect("leaf", inner, {10, 10});
  world->Step();
  EXPECT_EQ(canvas->scaleFactor(), 3);
  EXPECT_EQ(Canvas::Enclosing(leaf->gameObject()), nested);
  EXPECT_EQ(nested->rootCanvas(), canvas);

  scaler->SetEnabled(false);
  EXPECT_EQ(canvas->scaleFactor(), 2) << "the authored factor without an enabled scaler";
  scaler->SetEnabled(true);
  EXPECT_EQ(canvas->scaleFactor(), 3);

  nested->SetEnabled(false);
  EXPECT_EQ(Canvas::Enclosing(leaf->gameObject()), canvas);
  nested->SetEnabled(true);
  // Only the component is switched off here. The objects stay active, so the nested canvas still
  // works and becomes its own root.
  canvas->SetEnabled(false);
  EXPECT_TRUE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), nested);
  canvas->SetEnabled(true);
  EXPECT_FALSE(nested->isRootCanvas());

  // Deactivating the object also takes everything below it out of action, so the nested canvas is
  // not found although its own enabled flag was left alone.
  canvas->gameObject()->SetActive(false);
  EXPECT_EQ(Canvas::Enclosing(leaf->gameObject()), nullptr) << "nothing enabled below an inactive object";
  canvas->gameObject()->SetActive(true);
  EXPECT_EQ(Canvas::Enclosing(leaf->gameObject()), nested);
  // The lookup must drop the destroyed component and go on to the outer canvas. The nested pointer
  // is not to be used after this.
  world->DestroyImmediate(nested);
  EXPECT_EQ(Canvas::Enclosing(leaf->gameObject()), canvas);
}

TEST_F(UiCanvasTest, CanvasWithoutARectangleIsReported) {
  // Created without the argument that asks for a rectangle. The message is expected as soon as the
  // component is added, with no step.
  GameObject* go = world->CreateGameObject("flat");
  go->AddComponent<Canvas>();
  EXPECT_TRUE(world->log().Contains("Canvas on \"flat\" has no rectTransform"));
}

}  // namespace
}  // namespace engine::uitest
