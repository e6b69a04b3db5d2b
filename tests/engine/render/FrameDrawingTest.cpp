// How a frame reaches the device: a frame the same as the last one is told apart and
// not drawn, opaque pictures go unblended, what a full-screen opaque draw covers or what
// draws no pixel is left out, and a frame drawn over the last one redraws only where they
// differ, with the same pixels as drawing it all.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/FontFinder.h"
#include "engine/render/HeadlessDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

// Tests that compare frames call Prepare and then Draw or DrawChanges on the device bound in
// SetUp; tests that look at one finished picture use the base's Render and At instead.
class FrameDrawingTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The base SetUp has to run first, since the device is asked for with the log of the world it
    // creates.
    device = HeadlessDevice::Get(HeadlessDevice::Preferred(), &world->log());
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->BindTarget(kWidth, kHeight));
  }
  void TearDown() override {
    // The target is let go while the world still exists, the reverse of the order in SetUp.
    device->UnbindTarget();
    RenderTest::TearDown();
  }
  // Looked up on each call, because NewWorld replaces the world between cases and a reference kept
  // from the old world would not belong to the new one.
  Renderer& renderer() { return Renderer::Of(*world); }
  // Records the world's frame on the headless target; true when it differs from the last.
  bool Prepare() { return renderer().Prepare(*world, device->renderer(), {kWidth, kHeight}); }
  // The target's pixels, rows from the top.
  std::vector<uint8_t> Pixels() {
    // Four bytes a pixel, so 40 x 30 pixels take 4800 bytes and one row, the pitch given to SDL,
    // is 160.
    std::vector<uint8_t> px(static_cast<size_t>(kWidth) * kHeight * 4);
    // The null rectangle reads the whole target. RGBA32 means the bytes lie in the order r, g, b,
    // a on any machine, so two reads can be compared byte by byte.
    EXPECT_EQ(SDL_RenderReadPixels(device->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kWidth * 4), 0);
    return px;
  }
  // A picture of one colour, every pixel's alpha `alpha` but the first pixel's `firstAlpha`.
  Sprite* Plain(const std::string& name, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha = 255,
                uint8_t firstAlpha = 255) {
    Picture pic(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t* p = pic.At(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        // Only the pixel at (0, 0) takes firstAlpha, so a picture can be opaque in 63 of its 64
        // pixels and still not be an opaque picture.
        p[3] = x == 0 && y == 0 ? firstAlpha : alpha;
      }
    // The name becomes the file's name under the content root, so a second picture of the same
    // name in one world would overwrite the first one's file.
    return MakePngSprite(name + ".png", pic);
  }
  Image* ShowPicture(RectTransform* rt, Sprite* s, Color c = {1, 1, 1, 1}) {
    Image* image = AddImage(rt, c);
    image->SetSprite(s);
    return image;
  }

  // Held, not owned: the fixture binds and unbinds its target but never deletes it.
  HeadlessDevice* device = nullptr;
};

// Every case builds the same scene, proves that an untouched second frame counts as unchanged,
// makes one change and prepares twice more. The first of those answers whether the change shows,
// the second whether the new frame has become the one compared with.
TEST_F(FrameDrawingTest, AFrameIsTakenAsChangedOnlyWhenWhatItShowsChanged) {
  const bool fonts = FontFinder::Find().found();
  // The objects the changes reach for. They are filled in again for each case, since NewWorld
  // destroys the ones before.
  struct Scene {
    Image* background;
    Image* picture;
    RectTransform* pictureRect;
    Image* hidden;
    Image* clear;
    Text* label;
    Canvas* front;
  };
  struct Case {
    const char* what;
    std::function<void(Scene&)> change;
    bool changed;
  } cases[] = {
      {"nothing", [](Scene&) {}, false},
      {"a colour",
       [](Scene& s) {
         s.background->SetColor({0, 1, 0, 1});
       },
       true},
      {"an alpha",
       [](Scene& s) {
         s.picture->SetColor({1, 1, 1, 0.5f});
       },
       true},
      {"a picture", [this](Scene& s) { s.picture->SetSprite(Plain("other", 0, 0, 255)); }, true},
      {"a position",
       [](Scene& s) {
         s.pictureRect->SetAnchoredPosition({6, 5});
       },
       true},
      {"a text", [](Scene& s) { s.label->SetText("Ho"); }, true},
      {"a canvas order", [](Scene& s) { s.front->SetSortingOrder(-1); }, true},
      {"an image shown", [](Scene& s) { s.hidden->gameObject()->SetActive(true); }, true},
      {"an inactive image moved",
       [](Scene& s) {
         // The object stays inactive, so its new place reaches no pixel and the frame must count
         // as the same.
         s.hidden->rectTransform()->SetAnchoredPosition({1, 1});
       },
       false},
      {"a transparent image recoloured",
       [](Scene& s) {
         // Alpha is 0 before and after, so the image draws nothing either way and its new colour
         // must not count.
         s.clear->SetColor({0, 1, 0, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    // The name is turned into a string first, because comparing two char pointers would compare
    // addresses. Without a font the label cannot show its new text, so the case would prove
    // nothing.
    if (std::string(c.what) == "a text" && !fonts) continue;
    SCOPED_TRACE(c.what);
    NewWorld();
    Scene s{};
    Canvas* back = MakeCanvas("Back");
    s.background = AddImage(MakeFullRect("Background", back->transform()), {1, 0, 0, 1});
    s.pictureRect = MakeRect("Picture", back->transform(), {5, 5}, {10, 10});
    s.picture = ShowPicture(s.pictureRect, Plain("white", 255, 255, 255));
    s.hidden = AddImage(MakeRect("Hidden", back->transform(), {20, 5}, {5, 5}), {0, 1, 0, 1});
    s.hidden->gameObject()->SetActive(false);
    s.clear = AddImage(MakeRect("Clear", back->transform(), {25, 5}, {5, 5}), {0, 0, 1, 0});
    s.label = MakeRect("Label", back->transform(), {0, 15}, {40, 15})->gameObject()->AddComponent<Text>();
    s.label->SetText("Hi");
    // Order 1 puts this canvas over Back, which has 0. The case that sets it to -1 sends the green
    // square under the opaque red background.
    s.front = MakeCanvas("Front", 1);
    AddImage(MakeRect("Green", s.front->transform(), {30, 20}, {10, 10}), {0, 1, 0, 1});
    EXPECT_TRUE(Prepare()) << "the first frame";
    renderer().Draw();
    EXPECT_FALSE(Prepare()) << "the same frame again";
    c.change(s);
    EXPECT_EQ(Prepare(), c.changed);
    // No Draw runs between these two calls, so the comparison is with the last frame prepared, not
    // the last one drawn.
    EXPECT_FALSE(Prepare()) << "and the frame after it, unchanged";
  }
}

// The red layer is blended in every case, so the count of opaque draws is 1 or 0 by the blue one
// alone. The pixel check then proves that skipping the blend does not alter the result.
TEST_F(FrameDrawingTest, OnlyPicturesOpaqueWhereverTheyDrawGoUnblended) {
  struct Case {
    const char* what;
    uint8_t alpha, firstAlpha;  // the picture's pixels
    bool plain;                 // a plain colour, no picture
    float colourAlpha, groupAlpha;
    int unblended;
  } cases[] = {
      {"an opaque picture", 255, 255, false, 1, 1, 1},
      {"a picture with one translucent pixel", 255, 254, false, 1, 1, 0},
      {"an opaque picture faded by its colour", 255, 255, false, 0.5f, 1, 0},
      {"an opaque picture faded by its group", 255, 255, false, 1, 0.5f, 0},
      {"a translucent picture", 128, 128, false, 1, 1, 0},
      {"a plain colour", 255, 255, true, 1, 1, 1},
      {"a translucent plain colour", 255, 255, true, 0.5f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Canvas* canvas = MakeCanvas();
    AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 0.5f});  // blended under it, always
    RectTransform* group = MakeFullRect("Group", canvas->transform());
    // The group's alpha multiplies that of everything below it, so an opaque picture under a group
    // at 0.5 still needs blending.
    group->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
    RectTransform* rt = MakeRect("Blue", group, {10, 10}, {10, 10});
    if (c.plain)
      AddImage(rt, {0, 0, 1, c.colourAlpha});
    else
      ShowPicture(rt, Plain("blue", 0, 0, 255, c.alpha, c.firstAlpha), {1, 1, 1, c.colourAlpha});
    Render();
    EXPECT_EQ(renderer().lastDrawStats().opaque, c.unblended);
    // The blue layer's final alpha is the product of colour, group and picture. For the picture
    // faded by its group it is 1 * 0.5 * 1 = 0.5, which gives red 128 * 0.5 = 64 and blue 127.5,
    // rounded to 128. The odd first pixel lies in a corner of the picture, away from (15, 15), so
    // firstAlpha has no part in the sum.
    const float a = c.colourAlpha * c.groupAlpha * (c.plain ? 1.0f : static_cast<float>(c.alpha) / 255);
    // Two blends lie under this pixel, each with its own rounding, hence a tolerance of 2 instead
    // of 1.
    EXPECT_TRUE(Near(At(15, 15),
                     {static_cast<int>(std::lround(128 * (1 - a))), 0, static_cast<int>(std::lround(255 * a)), 255}, 2))
        << "the same pixels either way";
  }
}

// Each case lays one candidate over the same red background and green square, then compares how
// many draws were left out with what can still be seen.
TEST_F(FrameDrawingTest, WhatAFullScreenOpaqueDrawCoversIsNotDrawnAndNothingShownIsLost) {
  struct Case {
    const char* what;
    std::function<void(Canvas*)> top;  // drawn over a red background and a green square
    int covered;                       // 3: the clear, the red and the green under the top; 1: the clear under the red
    Rgba at;                           // the pixel at (5, 5), where the square is
  } cases[] = {
      {"an opaque picture over the screen",
       [this](Canvas* c) { ShowPicture(MakeFullRect("Top", c->transform()), Plain("b", 0, 0, 255)); }, 3, kBlue},
      {"an opaque colour over the screen",
       [this](Canvas* c) {
         AddImage(MakeFullRect("Top", c->transform()), {0, 0, 1, 1});
       },
       3, kBlue},
      {"a translucent colour over the screen",
       [this](Canvas* c) {
         // Half of the green shows through, so neither it nor the red may be dropped. Green and
         // blue each come out at about 128, and only the clear under the opaque red is covered.
         AddImage(MakeFullRect("Top", c->transform()), {0, 0, 1, 0.5f});
       },
       1,
       {0, 128, 128, 255}},
      {"an opaque colour a pixel short of the screen",
       [this](Canvas* c) {
         // The top is 39 pixels wide on a screen of 40, so column 39 still needs the red
         // background.
         AddImage(MakeRect("Top", c->transform(), {0, 0}, {kWidth - 1, kHeight}), {0, 0, 1, 1});
       },
       1, kBlue},
      {"an opaque colour over the screen inside a smaller mask",
       [this](Canvas* c) {
         // The mask cuts the screen-sized image down to 20 x 20 pixels. Judging by the image's own
         // rectangle instead of the clipped one would drop a background that still shows around
         // it.
         RectTransform* mask = MakeRect("Mask", c->transform(), {0, 0}, {20, 20});
         mask->gameObject()->AddComponent<RectMask2D>();
         AddImage(MakeRect("Top", mask, {0, 0}, {kWidth, kHeight}), {0, 0, 1, 1});
       },
       1, kBlue},
      {"a transparent colour over the screen",
       [this](Canvas* c) {
         AddImage(MakeFullRect("Top", c->transform()), {0, 0, 1, 0});
       },
       1, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Canvas* canvas = MakeCanvas();
    AddImage(MakeFullRect("Red", canvas->transform()), {1, 0, 0, 1});
    AddImage(MakeRect("Green", canvas->transform(), {0, 0}, {10, 10}), {0, 1, 0, 1});
    c.top(canvas);
    AddImage(MakeRect("White", canvas->transform(), {30, 20}, {10, 10}), {1, 1, 1, 1});  // over the top
    Render();
    const DrawList::Stats& stats = renderer().lastDrawStats();
    EXPECT_EQ(stats.covered, c.covered);
    EXPECT_TRUE(Near(At(5, 5), c.at));
    EXPECT_EQ(At(35, 25), kWhite) << "what is drawn after the top still shows";
    if (std::string(c.what) == "an opaque colour a pixel short of the screen") {
      // This is the one column the top leaves open; red here proves that the background was drawn.
      EXPECT_EQ(At(kWidth - 1, 5), kRed);
    }
    if (std::string(c.what) == "a transparent colour over the screen") {
      // The four are the clear, the red, the green and the white; a recorded transparent colour
      // would make five.
      EXPECT_EQ(stats.commands, 4) << "the transparent colour is not recorded at all";
    }
  }
}

// The first frame is drawn whole, one thing is changed, and DrawChanges patches the target. A full
// Draw of the same prepared frame then has to give identical bytes.
TEST_F(FrameDrawingTest, AFrameDrawnOverTheLastRedrawsOnlyWhereTheyDifferWithTheSamePixels) {
  struct Case {
    const char* what;
    std::function<void(Image* moving, Canvas* canvas)> change;
    // True when less than a quarter of the screen may be redrawn, false when the whole of it is
    // expected.
    bool partial;
  } cases[] = {
      {"a square moved",
       [](Image* m, Canvas*) {
         // The square goes two pixels to the right. Its old and new places together span 7 x 5 =
         // 35 pixels, and both need redrawing: the old one to bring back what was under it.
         m->rectTransform()->SetAnchoredPosition({6, 4});
       },
       true},
      {"a square recoloured",
       [](Image* m, Canvas*) {
         m->SetColor({0, 0, 1, 0.5f});
       },
       true},
      {"an image added",
       [this](Image*, Canvas* c) {
         // The new image covers just 16 pixels, yet a frame with a draw added is expected to be
         // redrawn whole.
         AddImage(MakeRect("New", c->transform(), {30, 2}, {4, 4}), {1, 1, 0, 1});
       },
       false},
      {"the background recoloured",
       [](Image*, Canvas* c) {
         // Child 0 is the background because it is the first object made under the canvas. It
         // fills the screen, so every pixel differs.
         c->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->SetColor({0, 0, 0.5f, 1});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewWorld();
    Canvas* canvas = MakeCanvas();
    AddImage(MakeFullRect("Background", canvas->transform()), {1, 0, 0, 1});
    // This translucent picture lies under the moving square and a translucent one lies over it. A
    // partial redraw must therefore rebuild all layers in order inside the changed part; blending
    // them onto the old pixels again would give other colours.
    ShowPicture(MakeRect("Picture", canvas->transform(), {2, 2}, {30, 20}), Plain("half", 0, 255, 0, 128));
    Image* moving = AddImage(MakeRect("Moving", canvas->transform(), {4, 4}, {5, 5}), {1, 1, 1, 1});
    AddImage(MakeRect("Over", canvas->transform(), {5, 5}, {8, 8}), {0, 0, 0, 0.5f});
    ASSERT_TRUE(Prepare());
    renderer().Draw();
    c.change(moving, canvas);
    ASSERT_TRUE(Prepare());
    renderer().DrawChanges();
    // 40 x 30 = 1200 pixels, so a partial redraw has to stay under 300.
    const long long full = static_cast<long long>(kWidth) * kHeight;
    if (c.partial)
      EXPECT_LT(renderer().lastDrawStats().area, full / 4) << "a small part redrawn";
    else
      EXPECT_EQ(renderer().lastDrawStats().area, full);
    const std::vector<uint8_t> over = Pixels();
    // No Prepare comes between, so both ways of drawing work from the same recorded frame.
    renderer().Draw();
    EXPECT_EQ(over, Pixels()) << "the same pixels as drawing the whole frame";
  }
}

}  // namespace
}  // namespace engine::rendertest
