/*
 * Checks how the layout follows the screen, on a world built by hand without any game content. The
 * fixture makes a canvas with a scaler and a safe area below it. A test sets pixels, density and
 * safe rectangle through ScreenOf, runs the component under test, and reads back offsets, scales
 * or canvas settings. The safe area is refitted by ApplyVerticalSafeArea, which two tests call
 * directly and one reaches through a resize callback.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/GameTypes.h"
#include "game/UI/Canvas/CanvasPortraitGame.h"
#include "game/UI/Display_Resolution/RectTransformChangedListener.h"
#include "game/UI/Display_Resolution/SafeAreaRectTransform.h"
#include "game/UI/Display_Resolution/ScaleFromTwoRectTransform.h"

namespace {

using engine::Rect;
using engine::Vector2;

// The members form one small tree, SafeArea under Canvas, with the references that a scene would
// fill in set by hand. The world owns the objects, and the raw pointers only look into it.
class ScreenFittingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::InstallEngine(world);
    canvas = world.CreateGameObject("Canvas", nullptr, true);
    scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->SetReferenceResolution({1242, 2208});
    area = world.CreateGameObject("SafeArea", canvas->transform(), true);
    fit = area->AddComponent<SafeAreaRectTransform>();
    fit->canvasScaler = engine::Ref<engine::CanvasScaler>(scaler);
    fit->safeAreaTransform = engine::Ref<engine::RectTransform>(Rt(area));
  }
  // Gives null for an object with a plain transform, so objects passed here are created with
  // `true` as the last argument, which gives them a rectangle.
  static engine::RectTransform* Rt(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
  }
  // The safe rectangle is in pixels and counted from the bottom: {0, 0, 1080, 2250} on a screen
  // 2340 high leaves 90 pixels at the top, and {0, 60, 1536, 1988} on one 2048 high leaves 60 at
  // the bottom and none at the top.
  void ScreenOf(Vector2 pixels, float dpi, Rect safe) {
    engine::Screen& s = engine::Screen::Of(world);
    s.SetResolution(pixels);
    s.SetDpi(dpi);
    s.SetSafeArea(safe);
  }

  engine::World world;
  engine::GameObject* canvas = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  engine::GameObject* area = nullptr;
  SafeAreaRectTransform* fit = nullptr;
};

TEST_F(ScreenFittingTest, SafeAreaInsetsWithAndWithoutTheBannerOnPhonesAndTablets) {
  // The reference height of 2208 is what turns pixels into layout units in the cases below: pixels
  // / screen height x 2208.
  scaler->SetReferenceResolution({1080, 2208});
  struct Case {
    const char* what;
    Vector2 screen;
    // Density tells a phone from a tablet: 1080 x 2340 at 420 is about 2.6 by 5.6 inches, 1536 x
    // 2048 at 264 about 5.8 by 7.8. The banner takes 160 units on the first and 180 on the second.
    float dpi;
    Rect safe;
    bool banner;
    float top, bottom;  // insets, layout units
    // The top offset is minus the inset and a fixed margin of 20: -(84.92 + 20) = -104.92. The
    // bottom offset is the inset plus the banner if it shows: 64.69 + 180 = 244.69 on the tablet.
    float offsetMaxY, offsetMinY;
  } cases[] = {
      // A notched phone: 90 pixels at the top are 90 / 2340 x 2208 = 84.92 units.
      {"notched phone", {1080, 2340}, 420, {0, 0, 1080, 2250}, false, 84.92f, 0, -104.92f, 0},
      {"notched phone, banner", {1080, 2340}, 420, {0, 0, 1080, 2250}, true, 84.92f, 0, -104.92f, 160},
      // A bottom bar of 60 pixels on a tablet: 60 / 2048 x 2208 = 64.69 units.
      {"tablet with a bar", {1536, 2048}, 264, {0, 60, 1536, 1988}, false, 0, 64.69f, -20, 64.69f},
      {"tablet with a bar, banner", {1536, 2048}, 264, {0, 60, 1536, 1988}, true, 0, 64.69f, -20, 244.69f},
      // No density reported: as big as can be, a tablet.
      {"unknown density, banner", {1080, 1920}, 0, {0, 0, 1080, 1920}, true, 0, 0, -20, 180},
      // An inset of 420 units or more is not believed.
      {"huge top inset", {1080, 2208}, 420, {0, 0, 1080, 1788}, false, 0, 0, -20, 0},
      {"just under the limit", {1080, 2208}, 420, {0, 0, 1080, 1789}, false, 419, 0, -439, 0},
  };
  // One component goes through all the cases, so each call has to work its offsets out afresh and
  // must not add to those of the case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenOf(c.screen, c.dpi, c.safe);
    fit->visibleBanner = c.banner;
    fit->ApplyVerticalSafeArea();
    EXPECT_NEAR(fit->topUnits, c.top, 0.01f);
    EXPECT_NEAR(fit->bottomUnits, c.bottom, 0.01f);
    EXPECT_NEAR(Rt(area)->offsetMax().y, c.offsetMaxY, 0.01f);
    EXPECT_NEAR(Rt(area)->offsetMin().y, c.offsetMinY, 0.01f);
  }
}

TEST_F(ScreenFittingTest, MissingScalerOrRectangleDoLessAndTheSidesStay) {
  ScreenOf({1080, 2340}, 420, {0, 0, 1080, 2250});
  // Side offsets other than 0, so that a call which reset them would be noticed.
  Rt(area)->SetOffsetMin({12, 0});
  Rt(area)->SetOffsetMax({-7, 0});
  fit->ApplyVerticalSafeArea();
  EXPECT_EQ(Rt(area)->offsetMin().x, 12);  // only the vertical offsets move
  EXPECT_EQ(Rt(area)->offsetMax().x, -7);

  fit->safeAreaTransform = nullptr;
  // 180 pixels are cut off at the top now, 180 / 2340 x 2208 = 169.85 units. The first call gave
  // 84.92, so a value above 100 shows that the insets were worked out again.
  ScreenOf({1080, 2340}, 420, {0, 0, 1080, 2160});
  fit->ApplyVerticalSafeArea();
  EXPECT_GT(fit->topUnits, 100);  // the insets are still worked out
  fit->canvasScaler = nullptr;
  // A marker value: had the call done any work without its scaler, the inset would have been
  // written over it.
  fit->topUnits = 5;
  fit->ApplyVerticalSafeArea();
  EXPECT_EQ(fit->topUnits, 5);  // nothing at all
}

TEST_F(ScreenFittingTest, ScaleFromTwoRectanglesByMode) {
  using Mode = ZK_UI_Display::ScaleFromTwoRectTransform::ScaleMode;
  auto* a = world.CreateGameObject("A", canvas->transform(), true);
  auto* b = world.CreateGameObject("B", canvas->transform(), true);
  // A is 1000 / 500 = 2 times as wide as B and 2000 / 500 = 4 times as high, so the mode picks 2
  // or 4. The result is then multiplied by scaleRatio, which makes 2 x 0.5 = 1 in the fifth case.
  Rt(a)->SetSizeDelta({1000, 2000});
  Rt(b)->SetSizeDelta({500, 500});
  auto* grand = world.CreateGameObject("Grand", canvas->transform(), true);
  auto* parent = world.CreateGameObject("Parent", grand->transform(), true);
  auto* self = world.CreateGameObject("Self", parent->transform(), true);
  auto* scale = self->AddComponent<ZK_UI_Display::ScaleFromTwoRectTransform>();
  scale->rectA = engine::Ref<engine::RectTransform>(Rt(a));
  scale->rectB = engine::Ref<engine::RectTransform>(Rt(b));
  struct Case {
    Mode mode;
    float ratio;
    // How many parents to climb from Self: 1 is Parent, 2 is Grand, 3 is Canvas. A count of 50
    // runs out of parents and stops at Canvas.
    int up;
    float want;
    engine::GameObject* target;
  } cases[] = {
      {Mode::Min_Between_Width_And_Height, 1, 0, 2, self},
      {Mode::Max_Between_Width_And_Height, 1, 0, 4, self},
      {Mode::Width_Only, 1, 0, 2, self},
      {Mode::Height_Only, 1, 0, 4, self},
      {Mode::Min_Between_Width_And_Height, 0.5f, 0, 1, self},
      {Mode::Height_Only, 1, 2, 4, grand},
      {Mode::Width_Only, 1, 50, 2, canvas},  // past the top: the topmost ancestor
  };
  for (const auto& c : cases) {
    scale->scaleMode = c.mode;
    scale->scaleRatio = c.ratio;
    scale->countParent = c.up;
    scale->OnScaleChanged();
    EXPECT_EQ(scale->targetLocalScale.Get(), c.target->transform());
    EXPECT_EQ(c.target->transform()->localScale(), (engine::Vector3{c.want, c.want, c.want}));
  }
  // The mode is still Width_Only from the last case, so the scale would be 1000 / 0 without a
  // special rule for it.
  Rt(b)->SetSizeDelta({0, 500});  // a reference rectangle without width: scale 1
  scale->scaleRatio = 1;
  scale->countParent = 0;
  scale->OnScaleChanged();
  EXPECT_EQ(self->transform()->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(ScreenFittingTest, ARectangleThatChangesSizeRunsItsCallbacksAndRefitsTheSafeArea) {
  canvas->AddComponent<engine::Canvas>();  // a root canvas takes the screen's size
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  auto* follower = world.CreateGameObject("Follower", canvas->transform(), true);
  // Anchors at both corners with no size of its own make the follower as large as its parent, so
  // it changes size whenever the canvas does.
  Rt(follower)->SetAnchorMin({0, 0});
  Rt(follower)->SetAnchorMax({1, 1});
  Rt(follower)->SetSizeDelta({0, 0});
  auto* listener = follower->AddComponent<ZK_UI_Display::RectTransformChangedListener>();
  int calls = 0;
  listener->OnRectTransformDimensionsChangeExtended.AddListener([&] { ++calls; });
  listener->OnRectTransformDimensionsChangeExtended.AddListener([&] { fit->ApplyVerticalSafeArea(); });
  world.Step();
  // Laying out the first frame may already run the callbacks, so later calls are counted from here
  // and not from 0.
  const int before = calls;

  ScreenOf({1080, 2340}, 420, {0, 0, 1080, 2250});  // a new screen: the canvas and the follower resize
  world.Step();
  EXPECT_GT(calls, before);
  EXPECT_EQ(listener->myRect.Get(), Rt(follower));
  // The test never calls ApplyVerticalSafeArea itself, so an inset above 0 can only have come
  // through the second callback.
  EXPECT_GT(fit->topUnits, 0);
}

TEST_F(ScreenFittingTest, ThePortraitCanvasFollowsTheMainCamera) {
  auto* cameraObject = world.CreateGameObject("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  auto* c = canvas->AddComponent<engine::Canvas>();
  // Chosen before Reset and expected unchanged after it.
  c->SetSortingLayerName("UI");
  auto* portrait = canvas->AddComponent<CanvasPortraitGame>();
  portrait->Reset();
  EXPECT_EQ(c->renderMode(), engine::Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(c->worldCamera(), camera);
  EXPECT_EQ(c->sortingLayerName(), "UI");
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->referenceResolution(), (Vector2{1242, 2208}));
  EXPECT_EQ(scaler->screenMatchMode(), engine::CanvasScaler::ScreenMatchMode::Expand);

  // A camera that arrives after the canvas is taken 0.02 s after its first frame.
  world.Step();
  // Removed at once and not at the end of a frame, so the late camera is the only one left when
  // the canvas looks again.
  world.DestroyImmediate(cameraObject);
  // The object has a different name, so the canvas cannot be finding its camera by the name "Main
  // Camera".
  auto* late = world.CreateGameObject("Late Camera")->AddComponent<engine::Camera>();
  world.AdvanceSeconds(0.05);
  EXPECT_EQ(c->worldCamera(), late);
}

}  // namespace
