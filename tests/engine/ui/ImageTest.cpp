/*
 * Checks how an Image limits its fill amount and how it sizes itself to its sprite. The same rules
 * are reached along several routes: direct setters, the method found by reflection, and fields
 * read from a scene file written into the fixture's temporary folder. The size tests follow a
 * picture from its pixel size, through the sprite, to the image's RectTransform, with and without
 * a CanvasScaler. Each test gets its own world and content folder from UiWorldTest.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiImageTest : public UiWorldTest {};

TEST_F(UiImageTest, FillAmountStaysWithinZeroAndOne) {
  // A NaN reads back as 0, so it needs handling of its own: comparisons with NaN are false, and a
  // plain min/max clamp could let it through.
  struct Case {
    float set, read;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  Canvas* canvas = MakeCanvas();
  auto* image = MakeRect("img", canvas->transform(), {10, 10})->gameObject()->AddComponent<Image>();
  const MethodInfo* bound = image->GetTypeInfo()->FindMethod("set_fillAmount");
  ASSERT_TRUE(bound);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    // No case expects 0.5, so starting from it makes a setter that ignores its input fail. The
    // same reset comes before the bound call, or that call could pass on what the direct setter
    // left behind.
    image->SetFillAmount(0.5f);
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.read);
    image->SetFillAmount(0.5f);
    bound->call(*image, Value(c.set));
    EXPECT_FLOAT_EQ(image->fillAmount(), c.read) << "through the method authored lists bind";
  }
}

// The image type may be authored by name or by number: "Filled" and 3 both read as Type::Filled.
// Out of range amounts do not fail the load; 2.5 reads as 1 and -1 as 0.
TEST_F(UiImageTest, AuthoredFillAmountOutOfRangeReadsClamped) {
  WriteFile("Scenes/S.json", R"({"objects": [
    {"id": "canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]},
    {"id": "over", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 2.5}}]},
    {"id": "under", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"type": 3, "fillAmount": -1}}]}]})");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  auto* over = world->FindByPath("canvas/over")->GetComponent<Image>();
  auto* under = world->FindByPath("canvas/under")->GetComponent<Image>();
  EXPECT_EQ(over->type(), Image::Type::Filled);
  EXPECT_EQ(over->fillMethod(), Image::FillMethod::Horizontal);
  EXPECT_EQ(over->fillAmount(), 1.0f);
  EXPECT_EQ(under->type(), Image::Type::Filled);
  EXPECT_EQ(under->fillAmount(), 0.0f);
}

TEST_F(UiImageTest, SetNativeSizeTakesThePicturePixels) {
  WriteFile("Art/bar.png", PngBytes(37, 21));
  WriteFile("Scenes/S.json", R"({"objects": [
    {"id": "canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]},
    {"id": "img", "parent": "canvas",
     "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "fields": {"sprite": {"sprite": "Art/bar.png"}}}]},
    {"id": "bare", "parent": "canvas", "rectTransform": {"sizeDelta": [5, 6]}, "components": [{"type": "Image"}]}]})");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  auto* image = world->FindByPath("canvas/img")->GetComponent<Image>();
  auto* rt = image->rectTransform();
  // Anchors at 0 and 1 with a zero sizeDelta make the rectangle equal to its parent, here the 1080
  // x 1920 screen the fixture sets up.
  EXPECT_EQ(rt->size(), (Vector2{1080, 1920})) << "stretched over the canvas before";
  image->SetNativeSize();
  EXPECT_EQ(rt->size(), (Vector2{37, 21}));
  // The anchors have to meet, since sizeDelta is added to the span between them: 37 x 21 over full
  // stretch would give 1117 x 1941.
  EXPECT_EQ(rt->anchorMax(), rt->anchorMin()) << "a native size is not stretched by the parent";

  auto* bare = world->FindByPath("canvas/bare")->GetComponent<Image>();
  bare->SetNativeSize();
  EXPECT_EQ(bare->rectTransform()->size(), (Vector2{5, 6})) << "no sprite: nothing changes";
}

TEST_F(UiImageTest, NativeSizeFollowsTheCanvasReferencePixelsPerUnit) {
  WriteFile("Art/bar.png", PngBytes(37, 21));
  Canvas* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetReferencePixelsPerUnit(50);
  auto* image = MakeRect("img", canvas->transform(), {1, 1})->gameObject()->AddComponent<Image>();
  std::string error;
  auto sprite = Sprite::Load(root / "Art/bar.png", "Art/bar.png", error);
  ASSERT_TRUE(sprite) << error;
  image->SetSprite(sprite.get());
  image->SetNativeSize();
  // Size is pixels times the canvas reference over the sprite's own pixels per unit, which is 100
  // without settings: 37 * 50 / 100 = 18.5 and 21 * 50 / 100 = 10.5.
  EXPECT_EQ(image->rectTransform()->size(), (Vector2{18.5f, 10.5f}));
  // The test owns the sprite and the image merely refers to it, so destroying it must leave no
  // dangling pointer behind.
  sprite.reset();
  EXPECT_FALSE(image->sprite()) << "a destroyed sprite reads as none";
}

}  // namespace
}  // namespace engine::uitest
