/*
 * Renders small worlds into an image in memory and compares single pixels with the colours
 * expected there, for UI images, fills, sprites, camera scenes and labels. A test builds canvases
 * and objects, calls Render, then reads pixels with At, whose x and y count from the lower-left
 * corner; the screen is 40 by 30 pixels unless a test sets another size. Tests that loop over a
 * Case table call NewWorld first in each round, so nothing built for one case is drawn in the
 * next. Blended, tinted or averaged colours are compared through Near, which leaves room for
 * rounding. The label tests have a fixture of their own, which skips them on a machine without a
 * font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/FontFinder.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

// Adds nothing to RenderTest; it gives the tests that need no font a suite name apart from the
// label tests.
class RendererTest : public RenderTest {};

// Red lies under everything, so a pixel that a later image misses stays red and an edge that is
// off by one pixel shows up as the wrong colour.
TEST_F(RendererTest, ImagesCoverExactlyTheirRectanglesInHierarchyOrder) {
  Canvas* canvas = MakeCanvas();
  AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 1});
  AddImage(MakeRect("Green", canvas->transform(), {0, 0}, {1, 1}), {0, 1, 0, 1});
  // Faded spans x 20 to 39 and y 0 to 29, so the checks at x 19 and x 20 stand on either side of
  // its left edge. The group sits on the parent, and its alpha has to reach the Blue child.
  RectTransform* faded = MakeRect("Faded", canvas->transform(), {20, 0}, {20, 30});
  faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  AddImage(MakeFullRect("Blue", faded), {0, 0, 1, 1});
  Render();

  EXPECT_EQ(At(0, 0), kGreen) << "the 1x1 image in the lower-left corner";
  EXPECT_EQ(At(1, 0), kRed);
  EXPECT_EQ(At(0, 1), kRed);
  EXPECT_EQ(At(19, 29), kRed);
  EXPECT_EQ(At(0, 29), kRed) << "top row: rows run from the top";
  // Half of 255 is 127.5 for both the red that is left and the blue that is added, while the
  // result stays opaque.
  EXPECT_TRUE(Near(At(20, 0), {128, 0, 128, 255})) << "half blue over red";
  EXPECT_TRUE(Near(At(39, 29), {128, 0, 128, 255}));
}

// The alpha used for drawing is the product of the image's own alpha and that of both groups. One
// and a half, for instance, must not be averaged, and a zero at either group level hides the image
// entirely.
TEST_F(RendererTest, ImageAlphaMultipliesWithTheGroupsAboveIt) {
  struct Case {
    float imageAlpha, outerGroup, innerGroup;
  } cases[] = {{1, 0.5f, 1}, {0.5f, 0.5f, 1}, {1, 0.5f, 0.5f}, {0.5f, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageAlpha << " x " << c.outerGroup << " x " << c.innerGroup);
    NewWorld();
    Canvas* canvas = MakeCanvas();
    AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 1});
    RectTransform* outer = MakeFullRect("Outer", canvas->transform());
    outer->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.outerGroup);
    RectTransform* inner = MakeFullRect("Inner", outer);
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.innerGroup);
    AddImage(MakeFullRect("Blue", inner), {0, 0, 1, c.imageAlpha});
    Render();
    // For the case 1, 0.5, 0.5 this is 0.25, so the pixel should be 191 red and 64 blue.
    const float a = c.imageAlpha * c.outerGroup * c.innerGroup;
    EXPECT_TRUE(Near(At(10, 10),
                     {static_cast<int>(std::lround(255 * (1 - a))), 0, static_cast<int>(std::lround(255 * a)), 255}));
  }
}

// One blue image is hidden in a different way in each case. The first case hides nothing and is
// the control: without it, a blue image that could not be drawn at all would pass the others.
TEST_F(RendererTest, WhatIsNotShownIsNotDrawn) {
  struct Case {
    const char* what;
    // Runs after the tree is complete and before Render, so it changes finished objects.
    std::function<void(Canvas* canvas, Image* blue)> hide;
  } cases[] = {
      {"shown", [](Canvas*, Image*) {}},
      {"inactive object", [](Canvas*, Image* blue) { blue->gameObject()->SetActive(false); }},
      {"inactive parent",
       [](Canvas* c, Image*) { c->gameObject()->transform()->GetChild(1)->gameObject()->SetActive(false); }},
      {"disabled image", [](Canvas*, Image* blue) { blue->SetEnabled(false); }},
      {"transparent colour",
       [](Canvas*, Image* blue) {
         blue->SetColor({0, 0, 1, 0});
       }},
      {"empty rectangle",
       [](Canvas*, Image* blue) {
         // The anchors have to meet before the size is zeroed. A size delta is added to the span
         // between the anchors, so with stretched anchors a zero delta would still give the full
         // size of the parent.
         RectTransform* rt = blue->rectTransform();
         rt->SetAnchorMax(rt->anchorMin());
         rt->SetSizeDelta({0, 0});
       }},
      {"outside any canvas", [](Canvas*, Image* blue) { blue->transform()->SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Canvas* canvas = MakeCanvas();
    AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 1});
    // Holder covers 10 to 19 both ways. It must be made after Red, because the inactive parent
    // case reaches it as child 1 of the canvas.
    RectTransform* holder = MakeRect("Holder", canvas->transform(), {10, 10}, {10, 10});
    Image* blue = AddImage(MakeFullRect("Blue", holder), {0, 0, 1, 1});
    c.hide(canvas, blue);
    Render();
    // The name is turned into a std::string because comparing two char pointers would compare
    // addresses, not text.
    const bool shown = std::string(c.what) == "shown";
    EXPECT_EQ(At(15, 15), shown ? kBlue : kRed);
    // This pixel lies outside Holder and checks that hiding the blue image leaves its red
    // neighbour drawn.
    EXPECT_EQ(At(5, 5), kRed);
  }
}

// A canvas with a higher sorting order is drawn later and so ends up on top. With equal orders the
// canvas made second wins, and inside one canvas the later sibling does.
TEST_F(RendererTest, CanvasesDrawBySortingOrderAndSiblingsInOrder) {
  struct Case {
    int firstOrder, secondOrder;
    // The colour seen where both full-screen images overlap. With orders 2 and 1 it is red,
    // although the red canvas was made first.
    Rgba top;
  } cases[] = {{0, 0, kGreen}, {2, 1, kRed}, {1, 2, kGreen}, {-1, 0, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstOrder << " / " << c.secondOrder);
    NewWorld();
    AddImage(MakeFullRect("Red", MakeCanvas("First", c.firstOrder)->transform()), {1, 0, 0, 1});
    AddImage(MakeFullRect("Green", MakeCanvas("Second", c.secondOrder)->transform()), {0, 1, 0, 1});
    Render();
    EXPECT_EQ(At(3, 3), c.top);
  }

  NewWorld();
  Canvas* canvas = MakeCanvas();
  AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 1});
  Image* green = AddImage(MakeFullRect("Green", canvas->transform()), {0, 1, 0, 1});
  Render();
  EXPECT_EQ(At(3, 3), kGreen) << "the later sibling on top";
  // As first sibling green is drawn first and red covers it. The world is not rebuilt, so the
  // second Render has to pick up the new order by itself.
  green->transform()->SetAsFirstSibling();
  Render();
  EXPECT_EQ(At(3, 3), kRed);
}

// A white image fills the black screen, and the pixels listed on both sides of the fill's edge
// show where it stops. A quarter of 40 columns is 10, so from the left x 9 is the last white
// column and x 10 the first black one; from the right these are 30 and 29. Half of 30 rows puts
// the vertical edge between y 14 and y 15.
TEST_F(RendererTest, FilledImagesShowTheirFillAmount) {
  using M = Image::FillMethod;
  struct Case {
    const char* what;
    Image::Type type;
    M method;
    // The side where the fill starts: 0 is left and 1 is right for horizontal, 0 is bottom and 1
    // is top for vertical. Radial fills start at the bottom for 0; the full radial case uses 2,
    // where the start makes no difference because the whole turn is filled.
    int origin;
    // Tells the radial cases apart. From the bottom, clockwise runs to the left first, so a
    // quarter covers the lower-left part around (10, 5), and counter-clockwise covers the
    // lower-right part around (30, 5).
    bool clockwise;
    float amount;
    // An empty list checks nothing for that colour. The radial points lie well inside their
    // quarters, away from the slanted and straight edges that meet at the centre (20, 15).
    std::vector<std::pair<int, int>> white, black;  // screen pixels
  } cases[] = {
      {"simple ignores the fill", Image::Type::Simple, M::Horizontal, 0, true, 0.25f, {{0, 0}, {39, 29}}, {}},
      {"horizontal from the left",
       Image::Type::Filled,
       M::Horizontal,
       0,
       true,
       0.25f,
       {{0, 15}, {9, 15}},
       {{10, 15}, {39, 15}}},
      {"horizontal from the right",
       Image::Type::Filled,
       M::Horizontal,
       1,
       true,
       0.25f,
       {{30, 15}, {39, 15}},
       {{29, 15}, {0, 15}}},
      {"vertical from the bottom",
       Image::Type::Filled,
       M::Vertical,
       0,
       true,
       0.5f,
       {{20, 0}, {20, 14}},
       {{20, 15}, {20, 29}}},
      {"vertical from the top",
       Image::Type::Filled,
       M::Vertical,
       1,
       true,
       0.5f,
       {{20, 15}, {20, 29}},
       {{20, 14}, {20, 0}}},
      {"empty", Image::Type::Filled, M::Horizontal, 0, true, 0, {}, {{0, 15}, {20, 15}, {39, 15}}},
      {"radial half, clockwise from the bottom",
       Image::Type::Filled,
       M::Radial360,
       0,
       true,
       0.5f,
       {{5, 15}, {15, 5}, {15, 25}},
       {{35, 15}, {25, 5}, {25, 25}}},
      {"radial quarter, clockwise from the bottom",
       Image::Type::Filled,
       M::Radial360,
       0,
       true,
       0.25f,
       {{10, 5}},
       {{10, 25}, {30, 5}, {30, 25}}},
      {"radial quarter, counter-clockwise from the bottom",
       Image::Type::Filled,
       M::Radial360,
       0,
       false,
       0.25f,
       {{30, 5}},
       {{10, 25}, {10, 5}, {30, 25}}},
      {"radial full", Image::Type::Filled, M::Radial360, 2, true, 1, {{0, 0}, {39, 29}, {20, 15}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Image* image = AddImage(MakeFullRect("Bar", MakeCanvas()->transform()), {1, 1, 1, 1});
    // The fill settings are applied to the Simple image too. Its amount of 0.25 must have no
    // effect, so both far corners stay white.
    image->SetType(c.type);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillClockwise(c.clockwise);
    image->SetFillAmount(c.amount);
    Render();
    for (auto [x, y] : c.white) EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
    for (auto [x, y] : c.black) EXPECT_EQ(At(x, y), kBlack) << x << "," << y;
  }
}

// The four quadrants have different colours, so each turn or mirroring gives its own arrangement
// and cannot be mistaken for another.
TEST_F(RendererTest, SpritePixelsFollowTheRectanglesPlacement) {
  // Quadrants: red upper-left, green upper-right, blue lower-left, white lower-right.
  struct Case {
    const char* what;
    float rotation, scaleX;
    Rgba upperLeft, upperRight, lowerLeft, lowerRight;
  } cases[] = {
      {"as is", 0, 1, kRed, kGreen, kBlue, kWhite},
      {"turned a quarter counter-clockwise", 90, 1, kGreen, kWhite, kRed, kBlue},
      {"turned half way", 180, 1, kWhite, kBlue, kGreen, kRed},
      {"mirrored", 0, -1, kGreen, kRed, kWhite, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Sprite* sprite = MakePngSprite("Art/quads.png", Quadrants(4));
    RectTransform* rt = MakeRect("Picture", MakeCanvas()->transform(), {0, 0}, {16, 16});
    // With the pivot in the middle, turning and mirroring leave the square where it is, so one set
    // of sample points serves all cases. The anchored position then places that middle: 12 less
    // half of 16 gives the lower edge at 4.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({12, 12});  // covers 4..20 both ways
    // A positive z angle turns counter-clockwise: at 90 degrees the green quadrant moves from the
    // upper right to the upper left.
    rt->SetLocalEulerAngles({0, 0, c.rotation});
    // A negative x scale also reverses the order of the corners around the rectangle, and the
    // picture must still be drawn.
    rt->SetLocalScale({c.scaleX, 1, 1});
    AddImage(rt, {1, 1, 1, 1})->SetSprite(sprite);
    Render();
    // The quadrants meet at 12, so 6 and 17 fall inside them, clear of the outer edges at 4 and
    // 20; 2 and 22 fall outside the square.
    EXPECT_EQ(At(6, 17), c.upperLeft);
    EXPECT_EQ(At(17, 17), c.upperRight);
    EXPECT_EQ(At(6, 6), c.lowerLeft);
    EXPECT_EQ(At(17, 6), c.lowerRight);
    EXPECT_EQ(At(2, 2), kBlack);
    EXPECT_EQ(At(22, 22), kBlack);
  }
}

// The image colour multiplies the sprite channel by channel. White under (1, 0.5, 0.5) becomes
// (255, 128, 128), whereas red has no green or blue to reduce and stays as it was.
TEST_F(RendererTest, SpritesAreTintedByTheImageColour) {
  Sprite* sprite = MakePngSprite("Art/quads.png", Quadrants(4));
  Image* image = AddImage(MakeFullRect("Picture", MakeCanvas()->transform()), {1, 0.5f, 0.5f, 1});
  image->SetSprite(sprite);
  Render();
  EXPECT_TRUE(Near(At(39, 0), {255, 128, 128, 255})) << "white lower-right quadrant, tinted";
  EXPECT_TRUE(Near(At(0, 29), {255, 0, 0, 255})) << "red upper-left quadrant, tinted";
  EXPECT_TRUE(Near(At(0, 0), {0, 0, 128, 255})) << "blue lower-left quadrant, tinted";
}

TEST_F(RendererTest, PicturesDrawnSmallAreAveragedNotSampled) {
  // Three white columns and one black, repeated: a quarter-size copy is three-quarters white.
  Picture stripes(16, 16);
  // The fill also sets alpha to 255. The loop below overwrites three bytes per pixel, so the black
  // columns stay opaque.
  stripes.Fill(255, 255, 255, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 3; x < 16; x += 4) std::fill_n(stripes.At(x, y), 3, uint8_t{0});
  Image* image = AddImage(MakeRect("Small", MakeCanvas()->transform(), {0, 0}, {4, 4}), {1, 1, 1, 1});
  image->SetSprite(MakePngSprite("Art/stripes.png", stripes));
  Render();
  // Each drawn column stands for four source columns, and 0.75 times 255 is about 191. Picking a
  // single source pixel would give 255 or 0 instead.
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(Near(At(x, 1), {191, 191, 191, 255}, 2)) << x;
}

// The file states a size of 8 by 8 and is drawn four times as large. Its inner edge at x 4 lands
// at x 16, so columns 15 and 16 must be pure red and pure green; enlarging an 8 by 8 bitmap with
// smoothing would mix them.
TEST_F(RendererTest, VectorSpritesAreRasterizedNearTheirDrawnSize) {
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before Sprite::Load opens the file.
  const auto write = [&](const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  };
  // A red square with a green quarter in its upper-right, stated 8x8, drawn at 32x32.
  write("Art/square.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
        R"(<rect width="8" height="8" fill="#ff0000"/><rect x="4" width="4" height="4" fill="#00ff00"/></svg>)");
  std::string error;
  Sprite* square = KeepSprite(Sprite::Load(root / "Art/square.svg", "Art/square.svg", error));
  // Stops here when loading fails, before the null sprite is used.
  ASSERT_TRUE(square) << error;
  Image* image = AddImage(MakeRect("Square", MakeCanvas()->transform(), {0, 0}, {32, 32}), {1, 1, 1, 1});
  image->SetSprite(square);
  Render();
  EXPECT_EQ(At(8, 8), kRed);
  // SVG counts y downwards, so the rectangle at y 0 is the top half of the picture, which is the
  // high y values here.
  EXPECT_EQ(At(24, 24), kGreen);
  EXPECT_EQ(At(15, 24), kRed) << "the edge between the two stays sharp when enlarged";
  EXPECT_EQ(At(16, 24), kGreen);
  EXPECT_EQ(CountWarnings("Renderer"), 0);
}

// Loading succeeds because the header already states the size. The damage shows only when the
// picture is drawn, and then the image falls back to a rectangle in its own colour.
TEST_F(RendererTest, APictureThatDoesNotDecodeIsAPlainRectangleReportedOnce) {
  std::filesystem::create_directories(root / "Art");
  // A PNG header with nothing decodable after it.
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // IHDR: length, type, 8x8, 8-bit RGBA, then a CRC of zeros (21 + 4 bytes).
  static const char kHeader[] = "\0\0\0\x0dIHDR\0\0\0\x08\0\0\0\x08\x08\x06\0\0\0\0\0\0\0";
  // Catches a slip in the escapes: a hex escape takes in as many hex digits as follow it, which
  // would silently change the length.
  static_assert(sizeof kHeader - 1 == 25);
  // The length is passed explicitly because the header begins with zero bytes, and appending it as
  // a C string would add nothing.
  bytes += std::string(kHeader, sizeof kHeader - 1);
  bytes += "garbage";
  // Binary mode keeps the line-end bytes of the PNG signature unchanged on platforms that
  // translate them.
  std::ofstream(root / "Art/broken.png", std::ios::binary) << bytes;
  std::string error;
  Sprite* broken = KeepSprite(Sprite::Load(root / "Art/broken.png", "Art/broken.png", error));
  ASSERT_TRUE(broken) << error;
  Image* image = AddImage(MakeRect("Broken", MakeCanvas()->transform(), {0, 0}, {10, 10}), {0, 0, 1, 1});
  image->SetSprite(broken);
  // The picture is drawn twice so that the count of one below proves the failure is not reported
  // again each frame.
  Render();
  Render();
  EXPECT_EQ(At(5, 5), kBlue);
  EXPECT_EQ(At(15, 15), kBlack);
  EXPECT_EQ(CountWarnings("Art/broken.png"), 1);
}

// The scale is the smaller of 40 / 4 = 10 and 30 / 4 = 7.5, which gives 30 pixels each way and
// leaves five black columns on the left and on the right.
TEST_F(RendererTest, PreservedAspectFitsTheSpriteInsideTheRectangle) {
  Picture square(4, 4);
  square.Fill(255, 255, 255, 255);
  Image* image = AddImage(MakeFullRect("Picture", MakeCanvas()->transform()), {1, 1, 1, 1});
  image->SetSprite(MakePngSprite("Art/square.png", square));
  image->SetPreserveAspect(true);
  Render();
  // A 30x30 square centred in the 40x30 screen.
  EXPECT_EQ(At(4, 15), kBlack);
  EXPECT_EQ(At(5, 15), kWhite);
  EXPECT_EQ(At(34, 15), kWhite);
  EXPECT_EQ(At(35, 15), kBlack);
}

TEST_F(RendererTest, SceneSpritesDrawThroughTheMainCameraBySortingOrder) {
  // Two opposite corners are enough to tell the four flips apart, since each flip puts a different
  // pair of colours there.
  struct Case {
    bool flipX, flipY;
    Rgba upperLeft, lowerRight;
  } cases[] = {{false, false, kRed, kWhite},
               {true, false, kGreen, kBlue},
               {false, true, kBlue, kGreen},
               {true, true, kWhite, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flip " << c.flipX << c.flipY);
    NewWorld();
    GameObject* camObject = world->CreateGameObject("Main Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->SetOrthographicSize(0.15f);  // 30 pixels show 0.3 units: 100 pixels a unit, as sprites are
    // The background is stated half transparent, but the screen has nothing behind it, so the
    // pixel comes out opaque with 0.2 times 255 = 51 for blue.
    cam->SetBackgroundColor({0, 0, 0.2f, 0.5f});
    // The camera is moved back so that the sprite at z 0 lies in front of it.
    camObject->transform()->SetPosition({0, 0, -10});
    auto* r = world->CreateGameObject("Picture")->AddComponent<SpriteRenderer>();
    r->SetSprite(MakePngSprite("Art/quads.png", Quadrants(4)));
    r->SetFlipX(c.flipX);
    r->SetFlipY(c.flipY);
    Render();
    // 8x8 pixels around the screen's centre (20, 15): 16..23 by 11..18.
    EXPECT_EQ(At(17, 17), c.upperLeft);
    EXPECT_EQ(At(22, 12), c.lowerRight);
    EXPECT_EQ(At(15, 15), (Rgba{0, 0, 51, 255})) << "the camera's background, opaque";
    EXPECT_EQ(At(24, 15), (Rgba{0, 0, 51, 255}));
  }

  // The higher sortingOrder on top, whatever the tree order; a sprite whose file is gone
  // is drawn as a rectangle of its colour and reported once.
  Sprite* missing = KeepSprite(Sprite::Make("Art/gone.png", 8, 8));
  // The world of the last case is used further, with its camera and its picture in the same place.
  // Green is made before red, so only its higher order can put it on top.
  auto* green = world->CreateGameObject("Green")->AddComponent<SpriteRenderer>();
  green->SetSprite(missing);
  green->SetColor({0, 1, 0, 1});
  green->SetSortingOrder(1);
  auto* red = world->CreateGameObject("Red")->AddComponent<SpriteRenderer>();
  red->SetSprite(missing);
  red->SetColor({1, 0, 0, 1});
  Render();
  EXPECT_EQ(At(20, 15), kGreen);
  // Now green goes below. Red and the older picture both keep the default order, and the one made
  // later shows.
  green->SetSortingOrder(-1);
  Render();
  EXPECT_EQ(At(20, 15), kRed);
  // Two renderers share the missing sprite and two frames were drawn, yet one warning is expected.
  EXPECT_EQ(CountWarnings("Art/gone.png"), 1);
}

// The render mode decides before the sorting order does: the overlay has -5 and the camera canvas
// 5, and still the overlay's green covers the left half, x 0 to 19.
TEST_F(RendererTest, OverlaysDrawOverCameraCanvasesWhateverTheirOrder) {
  GameObject* camObject = world->CreateGameObject("Main Camera");
  Camera* cam = camObject->AddComponent<Camera>();
  camObject->transform()->SetPosition({0, 0, -10});
  Canvas* overlay = MakeCanvas("Overlay", -5);
  AddImage(MakeRect("Green", overlay->transform(), {0, 0}, {20, 30}), {0, 1, 0, 1});
  Canvas* onCamera = MakeCanvas("OnCamera", 5);
  onCamera->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  onCamera->SetWorldCamera(cam);
  onCamera->SetPlaneDistance(5);
  AddImage(MakeFullRect("Red", onCamera->transform()), {1, 0, 0, 1});
  Render();
  EXPECT_EQ(At(5, 5), kGreen);
  EXPECT_EQ(At(30, 25), kRed) << "a camera canvas still covers the whole screen";
  // A corner pixel, to show that the camera canvas reaches the edge of the screen at its plane
  // distance.
  EXPECT_EQ(At(39, 0), kRed);
}

// Covers a zero side, a negative side, a size far too large and NaN. At four bytes a pixel the
// large one would need 40 GB. NaN compares false with everything, so a plain test for zero or less
// would let it pass.
TEST_F(RendererTest, RenderingRefusesAnUndrawableScreen) {
  for (Vector2 size : {Vector2{0, 10}, Vector2{10, -1}, Vector2{1e9f, 10}, Vector2{std::nanf(""), 10}}) {
    world->SetScreenSize(size);
    EXPECT_FALSE(RenderToImage(*world, rgba, w, h)) << size.x << "x" << size.y;
  }
}

TEST_F(RendererTest, WithoutAFontLabelsAreSkippedWithOneWarning) {
  // An empty set of fonts makes the result independent of what the machine has installed.
  Renderer::Of(*world).UseFonts({});
  auto* label = MakeFullRect("Label", MakeCanvas()->transform())->gameObject()->AddComponent<Text>();
  label->SetText("Hi");
  label->SetFontSize(20);
  label->SetColor({1, 1, 1, 1});
  Render();
  Render();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(At(x, y), kBlack) << x << "," << y;
  EXPECT_EQ(CountWarnings("no font found"), 1);
}

// --- labels

class RendererTextTest : public RenderTest {
 protected:
  // The base set-up comes first because it provides the world that is resized below. Skipping here
  // returns at once and the test body is not run.
  void SetUp() override {
    RenderTest::SetUp();
    fonts = FontFinder::Find();
    if (!fonts.found()) GTEST_SKIP() << "no font on this machine";
    world->SetScreenSize({120, 60});
  }
  // Each call makes a canvas of its own with a label stretched over it, and returns the label so a
  // test can adjust it before Render.
  Text* AddLabel(const std::string& text, int size, TextAnchor alignment, Color color = {1, 1, 1, 1}) {
    auto* label = MakeFullRect("Label", MakeCanvas()->transform())->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(alignment);
    label->SetColor(color);
    return label;
  }
  // The bounds start inside out, so the first lit pixel sets all four. When nothing is lit they
  // keep those values, and so count has to be checked before the bounds mean anything.
  struct Lit {
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    // Stays true when nothing is lit, so it proves something only together with a count above
    // zero.
    bool onlyRed = true;
    int brightestRed = 0;
  };
  // Every pixel that differs from kBlack counts, faint glyph edges included.
  Lit LitPixels() const {
    Lit l;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgba p = At(x, y);
        if (p == kBlack) continue;
        ++l.count;
        l.minX = std::min(l.minX, x);
        l.maxX = std::max(l.maxX, x);
        l.minY = std::min(l.minY, y);
        l.maxY = std::max(l.maxY, y);
        if (p.g != 0 || p.b != 0) l.onlyRed = false;
        l.brightestRed = std::max(l.brightestRed, p.r);
      }
    return l;
  }
  FontFinder::Files fonts;
};

// The label is white and the tag must override that. Smoothed glyph edges over black are darker
// reds, still without green or blue, so onlyRed holds for them too.
TEST_F(RendererTextTest, ColourTagsColourTheirText) {
  AddLabel("<color=#ff0000>Hi</color>", 30, TextAnchor::MiddleCenter);
  Render();
  const Lit lit = LitPixels();
  EXPECT_GT(lit.count, 30);
  EXPECT_TRUE(lit.onlyRed) << "no glyph keeps the label's white";
  EXPECT_GT(lit.brightestRed, 200);
}

TEST_F(RendererTextTest, AlignmentPlacesTheTextInsideTheRectangle) {
  struct Case {
    TextAnchor alignment;
    // For UpperLeft the text must stay below x 60 and at y 30 or higher; centred text has to reach
    // into all four halves.
    bool left, right, bottom, top;  // which halves of the screen the text may reach
  } cases[] = {{TextAnchor::UpperLeft, true, false, false, true},
               {TextAnchor::LowerRight, false, true, true, false},
               {TextAnchor::MiddleCenter, true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    NewWorld();
    // NewWorld replaced the world that SetUp had sized, so the size is set again.
    world->SetScreenSize({120, 60});
    AddLabel("Hi", 24, c.alignment);
    Render();
    const Lit lit = LitPixels();
    ASSERT_GT(lit.count, 0);
    EXPECT_EQ(lit.minX < 60, c.left);
    EXPECT_EQ(lit.maxX >= 60, c.right);
    EXPECT_EQ(lit.minY < 30, c.bottom);
    EXPECT_EQ(lit.maxY >= 30, c.top);
  }
}

// Moving the right anchor to the middle halves the 120 pixel width. One line of size 14 does not
// reach 20 rows, so a taller spread means the text was broken into lines.
TEST_F(RendererTextTest, LongTextWrapsAtTheRectangleWidth) {
  Text* label = AddLabel("Hi Hi Hi Hi Hi Hi", 14, TextAnchor::UpperLeft);
  label->rectTransform()->SetAnchorMax({0.5f, 1});  // 60 pixels wide
  Render();
  const Lit lit = LitPixels();
  ASSERT_GT(lit.count, 0);
  EXPECT_LT(lit.maxX, 60);
  EXPECT_GT(lit.maxY - lit.minY, 20) << "more than one line";
}

// Half of 255 is about 128, so 129 is the upper limit with one step for rounding, while the lower
// limit shows that the text is still visible. The group sits on the label's own object and applies
// to it as well.
TEST_F(RendererTextTest, CanvasGroupsFadeLabels) {
  Text* label = AddLabel("<color=#ff0000>Hi</color>", 30, TextAnchor::MiddleCenter);
  label->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Render();
  const Lit lit = LitPixels();
  EXPECT_GT(lit.count, 30);
  EXPECT_LE(lit.brightestRed, 129);
  EXPECT_GE(lit.brightestRed, 100);
}

}  // namespace
}  // namespace engine::rendertest
