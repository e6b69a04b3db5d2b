#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/FontFinder.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneDrawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

constexpr Rgba kYellow{255, 255, 0, 255};

// A 12x12 panel: a red frame 4 pixels wide around a green middle.
Picture Panel() {
  Picture p(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool frame = x < 4 || x >= 8 || y < 4 || y >= 8;
      uint8_t* px = p.At(x, y);
      px[0] = frame ? 255 : 0;
      px[1] = frame ? 0 : 255;
      px[2] = 0;
      px[3] = 255;
    }
  return p;
}

// One small scene drawn on each headless device: what a player sees must not depend on
// which one the machine has.
class FixtureSceneTest : public RenderTest, public ::testing::WithParamInterface<HeadlessDevice::Kind> {
 protected:
  static constexpr int kW = 80, kH = 60;
  void SetUp() override {
    RenderTest::SetUp();
    world->SetScreenSize({kW, kH});
    // SDL's software blending rounds a step or two differently.
    tolerance = GetParam() == HeadlessDevice::Kind::Software ? 4 : 1;
  }
  void Expect(int x, int y, Rgba want) { EXPECT_TRUE(Near(At(x, y), want, tolerance)) << "at " << x << "," << y; }
  int tolerance = 1;
};

TEST_P(FixtureSceneTest, EachDrawableShowsWhereItMust) {
  Canvas* canvas = MakeCanvas();
  Transform* root = canvas->transform();

  // A sprite turned 45 degrees about its centre (20, 40): its quadrants land on the axes.
  RectTransform* turned = MakeRect("Turned", root, {0, 0}, {20, 20});
  turned->SetPivot({0.5f, 0.5f});
  turned->SetAnchoredPosition({20, 40});
  turned->SetLocalEulerAngles({0, 0, 45});
  AddImage(turned, {1, 1, 1, 1})->SetSprite(MakePngSprite("Art/quads.png", Quadrants(4)));

  // Three quarters of a radial fill, clockwise from the top: all but the upper-left quarter.
  Image* radial = AddImage(MakeRect("Radial", root, {40, 30}, {20, 20}), {1, 1, 0, 1});
  radial->SetType(Image::Type::Filled);
  radial->SetFillMethod(Image::FillMethod::Radial360);
  radial->SetFillOrigin(2);
  radial->SetFillAmount(0.75f);

  // A 9-slice panel stretched to 30x16: the frame keeps its 4 pixels.
  Sprite* panel = MakePngSprite("Art/panel.png", Panel());
  panel->SetBorder({4, 4, 4, 4});
  Image* sliced = AddImage(MakeRect("Panel", root, {0, 0}, {30, 16}), {1, 1, 1, 1});
  sliced->SetSprite(panel);
  sliced->SetType(Image::Type::Sliced);

  // A child larger than the mask it sits in.
  RectTransform* mask = MakeRect("Mask", root, {40, 0}, {20, 20});
  mask->gameObject()->AddComponent<RectMask2D>();
  AddImage(MakeRect("Child", mask, {-10, 0}, {40, 25}), {0, 0, 1, 1});

  Render(GetParam());

  Expect(13, 40, kRed);    // upper-left quadrant, turned to the left
  Expect(20, 47, kGreen);  // upper-right, turned to the top
  Expect(20, 33, kBlue);   // lower-left, turned to the bottom
  Expect(27, 40, kWhite);  // lower-right, turned to the right
  Expect(11, 31, kBlack);  // the square's old corner is empty once turned

  Expect(45, 45, kBlack);  // the quarter the fill has not reached
  Expect(55, 45, kYellow);
  Expect(55, 35, kYellow);
  Expect(45, 35, kYellow);

  Expect(1, 8, kRed);     // left edge of the frame
  Expect(7, 8, kGreen);   // stretched (not sliced) this would still be frame
  Expect(15, 8, kGreen);  // the middle stretches
  Expect(28, 8, kRed);    // right edge
  Expect(15, 1, kRed);    // bottom edge
  Expect(15, 14, kRed);   // top edge

  Expect(50, 10, kBlue);   // the child inside the mask
  Expect(35, 10, kBlack);  // and cut off on every side outside it
  Expect(65, 10, kBlack);
  Expect(50, 22, kBlack);
}

TEST_P(FixtureSceneTest, ALabelDrawsInsideItsRectangleInItsColour) {
  if (!FontFinder::Find().found()) GTEST_SKIP() << "no font on this machine";
  auto* label = MakeRect("Label", MakeCanvas()->transform(), {40, 20}, {40, 30})->gameObject()->AddComponent<Text>();
  label->SetText("Hi");
  label->SetFontSize(24);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->SetColor({0, 1, 0, 1});
  Render(GetParam());
  int lit = 0, outside = 0, off = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba p = At(x, y);
      if (p == kBlack) continue;
      ++lit;
      if (x < 40 || y < 20 || y >= 50) ++outside;
      if (p.r > tolerance || p.b > tolerance) ++off;
    }
  EXPECT_GT(lit, 30);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(off, 0) << "glyphs are the label's green, edges only fainter";
}

INSTANTIATE_TEST_SUITE_P(Devices, FixtureSceneTest,
                         ::testing::Values(HeadlessDevice::Kind::Accelerated, HeadlessDevice::Kind::Software),
                         [](const auto& info) {
                           return info.param == HeadlessDevice::Kind::Software ? "Software" : "Accelerated";
                         });

class DrawablesTest : public RenderTest {};

TEST_F(DrawablesTest, MasksNestAndHideWhatTheyCutFromThePointer) {
  Canvas* canvas = MakeCanvas();
  RectTransform* outer = MakeRect("Outer", canvas->transform(), {0, 0}, {30, 30});
  outer->gameObject()->AddComponent<RectMask2D>();
  RectTransform* inner = MakeRect("Inner", outer, {10, 0}, {30, 20});
  inner->gameObject()->AddComponent<RectMask2D>();
  Image* child = AddImage(MakeRect("Child", inner, {-20, 0}, {60, 30}), {0, 0, 1, 1});
  Image* beside = AddImage(MakeRect("Beside", canvas->transform(), {32, 0}, {8, 8}), {0, 1, 0, 1});
  Render();
  EXPECT_EQ(At(15, 10), kBlue) << "inside both";
  EXPECT_EQ(At(35, 10), kBlack) << "inside the inner mask only";
  EXPECT_EQ(At(5, 10), kBlack) << "inside the outer mask only";
  EXPECT_EQ(At(15, 25), kBlack);
  EXPECT_EQ(At(35, 5), kGreen) << "a masked sibling's clip ends with it";
  EXPECT_TRUE(child->Raycast({15, 10, 0}));
  EXPECT_FALSE(child->Raycast({35, 10, 0})) << "what a mask hides cannot be tapped";
  EXPECT_TRUE(beside->Raycast({35, 5, 0}));
  outer->GetComponent<RectMask2D>()->SetEnabled(false);
  inner->GetComponent<RectMask2D>()->SetEnabled(false);
  Render();
  EXPECT_EQ(At(35, 10), kBlue) << "a disabled mask clips nothing";
  EXPECT_TRUE(child->Raycast({35, 10, 0}));
}

TEST_F(DrawablesTest, VectorArtIsRasterisedAgainWhenItsShownSizeChanges) {
  std::filesystem::create_directories(root / "Art");
  // Red with a green upper-right quarter, stated 8x8.
  std::ofstream(root / "Art/square.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
         R"(<rect width="8" height="8" fill="#ff0000"/><rect x="4" width="4" height="4" fill="#00ff00"/></svg>)";
  std::string error;
  Sprite* square = KeepSprite(Sprite::Load(root / "Art/square.svg", "Art/square.svg", error));
  ASSERT_TRUE(square) << error;
  world->SetScreenSize({64, 64});
  Image* image = AddImage(MakeRect("Square", MakeCanvas()->transform(), {0, 0}, {16, 16}), {1, 1, 1, 1});
  image->SetSprite(square);
  Render();
  Render();
  TextureCache& cache = Renderer::Of(*world).resources().textures();
  EXPECT_EQ(cache.rasterCount(), 1u) << "the same size again is the same raster";
  image->rectTransform()->SetSizeDelta({64, 64});
  Render();
  EXPECT_EQ(cache.rasterCount(), 2u);
  EXPECT_EQ(At(31, 48), kRed) << "the edge stays sharp at the new size";
  EXPECT_EQ(At(32, 48), kGreen);
}

TEST_F(DrawablesTest, PreloadedPicturesDrawAsTheyWouldHaveWithoutWorkOnTheirFirstDraw) {
  // Red with a green upper-right quarter, stated 16x16.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                          R"(<rect width="16" height="16" fill="#ff0000"/>)"
                          R"(<rect x="8" width="8" height="8" fill="#00ff00"/></svg>)";
  struct Case {
    const char* what;
    bool vector;
    float shown;     // the image's side, in screen pixels
    size_t rasters;  // vector rasters made by the preload and the first draw together
  } cases[] = {
      {"vector art shown at its stated size", true, 16, 1},
      {"vector art shown larger", true, 40, 2},
      {"vector art shown smaller", true, 6, 2},
      {"a bitmap shown at its size", false, 16, 0},
      {"a bitmap shown smaller", false, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> pixels[2];
    for (bool preload : {false, true}) {
      NewWorld();
      world->SetScreenSize({48, 48});
      Canvas* canvas = MakeCanvas();
      Render();  // the renderer is bound by the first frame drawn
      Sprite* sprite = nullptr;
      if (c.vector) {
        std::filesystem::create_directories(root / "Art");
        std::ofstream(root / "Art/art.svg") << svg;
        std::string error;
        sprite = KeepSprite(Sprite::Load(root / "Art/art.svg", "Art/art.svg", error));
        ASSERT_TRUE(sprite) << error;
      } else {
        sprite = MakePngSprite("Art/art.png", Quadrants(8));
      }
      TextureCache& cache = Renderer::Of(*world).resources().textures();
      if (preload) {
        RenderResources::PreloadFor(*world, {sprite});
        EXPECT_TRUE(cache.Uploaded(*sprite)) << "on the device before it is drawn";
      }
      const size_t rastersBefore = cache.rasterCount();
      Image* image = AddImage(MakeRect("Art", canvas->transform(), {4, 4}, {c.shown, c.shown}), {1, 1, 1, 1});
      image->SetSprite(sprite);
      Render();
      pixels[preload] = rgba;
      if (preload) {
        EXPECT_EQ(cache.rasterCount(), c.rasters);
        if (c.vector && c.shown == 16) {
          EXPECT_EQ(cache.rasterCount(), rastersBefore) << "nothing left to make";
        }
      }
    }
    EXPECT_EQ(pixels[0], pixels[1]) << "a preloaded picture is the picture drawing makes";
  }
}

TEST_F(DrawablesTest, PreloadReportsABrokenPictureOnceAndNeedsADrawnFrame) {
  // A PNG whose header is whole and whose pixels are cut off.
  MakePngSprite("Art/broken.png", Quadrants(8));
  std::filesystem::resize_file(root / "Art/broken.png", 40);
  std::string error;
  Sprite* broken = KeepSprite(Sprite::Load(root / "Art/broken.png", "Art/broken.png", error));
  Sprite* fine = MakePngSprite("Art/fine.png", Quadrants(2));
  ASSERT_TRUE(broken && fine) << error;
  // A world that never drew a frame gets no renderer and no textures from a preload.
  RenderResources::PreloadFor(*world, {fine, broken});
  EXPECT_EQ(world->TryGet<Renderer>(), nullptr);
  Render();
  TextureCache& cache = Renderer::Of(*world).resources().textures();
  EXPECT_EQ(cache.spriteCount(), 0u);
  RenderResources::PreloadFor(*world, {fine, broken, nullptr});
  EXPECT_TRUE(cache.Uploaded(*fine));
  EXPECT_FALSE(cache.Uploaded(*broken));
  AddImage(MakeRect("Broken", MakeCanvas()->transform(), {0, 0}, {8, 8}), {1, 1, 1, 1})->SetSprite(broken);
  Render();
  Render();
  EXPECT_EQ(CountWarnings("\"Art/broken.png\" is drawn as a plain rectangle"), 1);
}

TEST_F(DrawablesTest, LabelsAreMadeAgainOnlyWhenWhatTheyShowChanges) {
  if (!FontFinder::Find().found()) GTEST_SKIP() << "no font on this machine";
  world->SetScreenSize({120, 60});
  auto* label = MakeFullRect("Label", MakeCanvas()->transform())->gameObject()->AddComponent<Text>();
  label->SetText("Hi");
  label->SetFontSize(20);
  RenderResources& resources = Renderer::Of(*world).resources();
  Render();
  Render();
  EXPECT_EQ(resources.labelsMade(), 1u);
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"text", [&] { label->SetText("Ho"); }},
      {"colour",
       [&] {
         label->SetColor({1, 0, 0, 1});
       }},
      {"size", [&] { label->SetFontSize(22); }},
      {"rectangle",
       [&] {
         label->rectTransform()->SetAnchorMax({0.5f, 1});
       }},
  };
  size_t made = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Render();
    Render();
    EXPECT_EQ(resources.labelsMade(), ++made);
  }
}

TEST_F(DrawablesTest, SceneDrawablesSortByLayerThenOrder) {
  SceneDrawable::SetSortingLayers(*world, {"Back", "Default", "Front"});
  GameObject* camObject = world->CreateGameObject("Main Camera");
  camObject->AddComponent<Camera>()->SetOrthographicSize(0.15f);
  camObject->transform()->SetPosition({0, 0, -10});
  Sprite* missing = KeepSprite(Sprite::Make("Art/gone.png", 8, 8));  // drawn as plain rectangles
  auto add = [&](const char* name, Color c, const char* layer, int order) {
    auto* r = world->CreateGameObject(name)->AddComponent<SpriteRenderer>();
    r->SetSprite(missing);
    r->SetColor(c);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    return r;
  };
  add("Front", {1, 0, 0, 1}, "Front", -5);
  add("Default", {0, 1, 0, 1}, "Default", 100);
  SpriteRenderer* back = add("Back", {0, 0, 1, 1}, "Back", 1000);
  Render();
  EXPECT_EQ(At(20, 15), kRed) << "the front layer wins over any order";
  world->FindByPath("Front")->SetActive(false);
  Render();
  EXPECT_EQ(At(20, 15), kGreen);
  back->SetSortingLayerName("Nowhere");  // unknown: as Default, where its order is higher
  Render();
  EXPECT_EQ(At(20, 15), kBlue);
}

TEST_F(DrawablesTest, RunningWorldsDrawNothingUntilAFrameIsAsked) {
  AddImage(MakeFullRect("Red", MakeCanvas()->transform()), {1, 0, 0, 1});
  world->AdvanceSeconds(0.5);
  EXPECT_EQ(Renderer::Of(*world).framesDrawn(), 0u);
  Render();
  EXPECT_EQ(Renderer::Of(*world).framesDrawn(), 1u);
}

}  // namespace
}  // namespace engine::rendertest
