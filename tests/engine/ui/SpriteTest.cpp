/*
 * Checks how picture files become sprites: the size comes from the file header, broken files are
 * refused with a telling message, settings beside the picture are applied, and scene references
 * share one sprite. Each test writes its own files under the fixture's temporary `root`, then
 * loads them directly, through a scene or through the resource kinds. Loading does not decode the
 * pixels, so damage behind a valid header shows up only in a content check or a decode. Errors are
 * compared by a fragment or by their opening text, which leaves the rest of the wording free.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiSpriteTest : public UiWorldTest {};

// `bytes` is a std::string because a PNG contains zero bytes, at which a plain C string would end.
struct SizeCase {
  const char* file;
  std::string bytes;
  int width, height;
};

// The SVG rows each pin a parsing rule. In b.svg the 1x1 tag inside the XML comment is skipped and
// "120px" counts as 120. In d.svg a percentage is no size, so the viewBox gives 10x20, and the '>'
// inside the quoted attribute does not end the tag. In e.svg fractions round to the nearest whole:
// 10.4 gives 10 and 33.6 gives 34. Upper.PNG shows that the case of the extension does not matter.
TEST_F(UiSpriteTest, ReadsPictureSizeFromHeader) {
  const SizeCase cases[] = {
      {"a.png", PngBytes(37, 21), 37, 21},
      {"Upper.PNG", PngBytes(3, 300), 3, 300},
      {"b.svg",
       "<?xml version=\"1.0\"?>\n<!-- an old <svg width=\"1\" height=\"1\"> -->\n"
       "<!DOCTYPE svg>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120px\" height=\"80\"><rect/></svg>",
       120, 80},
      {"c.svg", "<svg viewBox=\"0 0 64 32\" xmlns=\"http://www.w3.org/2000/svg\"/>", 64, 32},
      {"d.svg", "<svg width=\"50%\" data-x='a>b' viewBox=\"0,0,10,20\">", 10, 20},
      {"e.svg", "<svg\n  height = '10.4'\n  width='33.6'>", 34, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, c.bytes);
    std::string error;
    auto s = Sprite::Load(root / c.file, c.file, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->width(), c.width);
    EXPECT_EQ(s->height(), c.height);
    EXPECT_EQ(s->path(), c.file);
    // No settings file lies beside these pictures, so this is the default scale.
    EXPECT_EQ(s->pixelsPerUnit(), 100);
  }
}

struct BadCase {
  const char* file;
  std::string bytes;
  const char* error;
};

// The damaged PNGs are made by offset: 8 signature bytes, 4 of length and 4 of chunk type come
// before the IHDR data. Keeping 18 bytes therefore ends inside the width field, and replacing 4
// bytes at 12 overwrites the chunk type. In tiny.svg the width of 0.2 rounds to 0, so there is no
// area to draw.
TEST_F(UiSpriteTest, RefusesWhatIsNotAPicture) {
  const BadCase cases[] = {
      {"gif.png", "GIF89a\x01\x00\x01\x00", "bad signature"},
      {"short.png", PngBytes(4, 4).substr(0, 18), "cut short"},
      {"noihdr.png", PngBytes(4, 4).replace(12, 4, "IDAT"), "IHDR"},
      {"zero.png", PngBytes(0, 5), "impossible size"},
      {"empty.png", "", "bad signature"},
      {"nosize.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect/></svg>", "no size"},
      {"units.svg", "<svg width=\"3cm\" height=\"2cm\">", "no size"},
      {"html.svg", "<html><svg width=\"3\" height=\"3\"/></html>", "root element"},
      {"open.svg", "<svg width=\"3\" height=\"3\"", "not closed"},
      {"text.svg", "just some words", "no <svg>"},
      {"tiny.svg", "<svg width=\"0.2\" height=\"9\">", "not a drawable"},
      {"pic.bmp", "BM....", "unsupported picture format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile(c.file, c.bytes);
    std::string error;
    EXPECT_FALSE(Sprite::Load(root / c.file, c.file, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(Sprite::Load(root / "absent.png", "absent.png", error));
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(UiSpriteTest, AuthoredReferenceResolvesOneSharedSprite) {
  WriteFile("Art/apple.png", PngBytes(37, 21));
  WriteFile("Scenes/S.json", R"({"objects": [
    {"id": "canvas", "rectTransform": {}, "components": [{"type": "Canvas"}]},
    {"id": "a", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"sprite": {"sprite": "Art/apple.png"}}}]},
    {"id": "b", "parent": "canvas", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"sprite": {"sprite": "Art/apple.png"}}}]}]})");
  ASSERT_TRUE(world->LoadSceneNow("Scenes/S.json"));
  auto images = world->FindObjectsOfType<Image>();
  ASSERT_EQ(images.size(), 2u);
  ASSERT_TRUE(images[0]->sprite());
  // Both Images must hold the same sprite, not two separate loads of one file.
  EXPECT_EQ(images[0]->sprite(), images[1]->sprite());
  EXPECT_EQ(images[0]->sprite()->width(), 37);
  EXPECT_EQ(images[0]->sprite()->path(), "Art/apple.png");
  EXPECT_EQ(images[0]->sprite()->name(), "apple");
}

TEST_F(UiSpriteTest, BadSpriteReferenceFailsTheLoadWithFileAndPointer) {
  WriteFile("Art/fake.png", "not a png at all");
  WriteFile("Scenes/S.json", R"({"objects": [
    {"id": "a", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"sprite": {"sprite": "Art/missing.png"}}},
      {"type": "SpriteRenderer", "fields": {"sprite": {"sprite": "Art/fake.png"}}}]},
    {"id": "b", "rectTransform": {}, "components": [
      {"type": "Image", "fields": {"sprite": {"sprite": "../outside.png"}}}]}]})");
  EXPECT_FALSE(world->LoadSceneNow("Scenes/S.json"));
  const ContentErrors& errors = world->Get<engine::ContentLoader>().lastErrors();
  // An empty `pointer` accepts any place in the file, and an empty `text` accepts any message,
  // because searching for an empty string succeeds at position 0.
  auto has = [&](const std::string& file, const std::string& pointer, const std::string& text) {
    for (const auto& e : errors)
      if (e.file == file && (pointer.empty() || e.pointer == pointer) && e.message.find(text) != std::string::npos)
        return true;
    return false;
  };
  // Each of the two bad pictures is reported twice: under its own file with the cause, and under
  // the scene with the JSON pointer of the field that refers to it. Loading goes on past the first
  // error, so one attempt names every bad reference.
  EXPECT_TRUE(has("Art/missing.png", "", "not found"));
  EXPECT_TRUE(has("Scenes/S.json", "/objects/0/components/0/fields/sprite", "Art/missing.png"));
  EXPECT_TRUE(has("Art/fake.png", "", "bad signature"));
  EXPECT_TRUE(has("Scenes/S.json", "/objects/0/components/1/fields/sprite", "Art/fake.png"));
  // A path that climbs out of the content folder is refused where it is written; only the place is
  // checked, not the wording.
  EXPECT_TRUE(has("Scenes/S.json", "/objects/1/components/0/fields/sprite", ""));
  EXPECT_TRUE(world->FindObjectsOfType<Image>(true).empty()) << "a file with errors builds nothing";
}

}  // namespace
}  // namespace engine::uitest

namespace engine::uitest {
namespace {

TEST_F(UiSpriteTest, SettingsBesideThePictureSetBorderScaleAndPivot) {
  WriteFile("Art/panel.png", PngBytes(12, 10));
  WriteFile("Art/panel.png.sprite", R"({"border": [4, 3, 2, 1], "pixelsPerUnit": 50, "pivot": [0, 1]})");
  std::string error;
  auto s = Sprite::Load(root / "Art/panel.png", "Art/panel.png", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->border(), (Sprite::Border{4, 3, 2, 1}));
  EXPECT_EQ(s->pixelsPerUnit(), 50);
  EXPECT_EQ(s->pivot(), (Vector2{0, 1}));

  // Each row breaks one rule of the settings file. In the third, 8 + 8 = 16 is more than the
  // picture's 12 pixels of width. The last row stops in the middle of the JSON, so its message
  // gives the file and a line instead of a pointer.
  struct Case {
    const char* settings;
    const char* error;
  } cases[] = {
      {R"({"border": [4, 3, 2]})", "/border: expected [left, bottom, right, top]"},
      {R"({"border": [-1, 0, 0, 0]})", "none negative"},
      {R"({"border": [8, 0, 8, 0]})", "/border: the borders are wider than the 12x10 picture"},
      {R"({"pixelsPerUnit": 0})", "/pixelsPerUnit: expected a number above 0"},
      {R"({"pivot": "middle"})", "/pivot: expected [x, y]"},
      {R"({"slices": 9})", "/slices: unknown sprite setting"},
      {R"([1, 2])", "expected an object of sprite settings"},
      {R"({"border": )", "Art/panel.png.sprite: line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Only the settings are overwritten; the picture stays valid, so a refusal can come from
    // nothing else.
    WriteFile("Art/panel.png.sprite", c.settings);
    EXPECT_FALSE(Sprite::Load(root / "Art/panel.png", "Art/panel.png", error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Broken pixels behind a valid header pass the header reading of play; `check` decodes
// each picture once, as the first draw would, and names the picture and who refers to it.
TEST_F(UiSpriteTest, CheckDecodesEveryPictureOnceAndNamesEachReferenceToABrokenOne) {
  std::string notZlib = "\x89PNG\r\n\x1a\n";
  // The 13 bytes at 16 are the IHDR data of a valid 8x8 picture. PutChunk computes length and CRC
  // anew, so the IDAT contents are the sole defect.
  PutChunk(notZlib, "IHDR", PngBytes(8, 8).substr(16, 13));
  PutChunk(notZlib, "IDAT", "these bytes are no zlib stream");
  PutChunk(notZlib, "IEND", "");
  const struct {
    const char* file;
    std::string bytes;
  } pictures[] = {
      {"Art/good.png", PngBytes(8, 8)},
      {"Art/good.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="4" height="4"/></svg>)"},
      {"Art/notzlib.png", notZlib},                   // every chunk well formed
      {"Art/cut.png", PngBytes(8, 8).substr(0, 48)},  // ends inside the pixel data
      {"Art/nested.svg", "<svg width=\"8\" height=\"8\">\n<svg width=\"broken\" height=\"data\">"},
  };
  std::string scene = R"({"objects": [)";
  // The objects follow the table's order, so a picture's index is also its index in the JSON
  // pointers expected below: Art/notzlib.png is /objects/2.
  int id = 0;
  for (const auto& p : pictures) {
    WriteFile(p.file, p.bytes);
    // The text ends in '[' only before the first object, so later ones get a separating comma.
    if (scene.back() != '[') scene += ",";
    scene += R"({"id": "o)" + std::to_string(id++) +
             R"(", "rectTransform": {}, "components": [{"type": "Image", "fields": {"sprite": {"sprite": ")" +
             std::string(p.file) + R"("}}}]})";
  }
  WriteFile("Scenes/A.json", scene + "]}");
  // A second document refers to a broken and a good picture again.
  WriteFile("Resources/B.json", R"({"objects": [{"id": "b", "rectTransform": {}, "components": [
    {"type": "Image", "fields": {"sprite": {"sprite": "Art/notzlib.png"}}},
    {"type": "Image", "fields": {"sprite": {"sprite": "Art/good.png"}}}]}]})");
  WriteFile("Project.json", R"({"firstScene": "Scenes/A.json"})");

  // Play reads headers only: the scene builds.
  EXPECT_TRUE(world->LoadSceneNow("Scenes/A.json"));

  // A second world keeps the check apart from whatever the scene load above left in the first one.
  World fresh;
  InstallEngine(fresh, EngineConfig(root));
  ContentErrors errors;
  fresh.Get<ContentLoader>().CheckAll(errors);
  // Each broken picture once, in the order first referred to; every reference after it.
  const std::vector<std::string> expected = {
      "Art/notzlib.png: /: cannot decode the picture: ",
      "Resources/B.json: /objects/0/components/0/fields/sprite: cannot load \"Art/notzlib.png\"",
      "Scenes/A.json: /objects/2/components/0/fields/sprite: cannot load \"Art/notzlib.png\"",
      "Art/cut.png: /: cannot decode the picture: ",
      "Scenes/A.json: /objects/3/components/0/fields/sprite: cannot load \"Art/cut.png\"",
      "Art/nested.svg: /: cannot decode the picture: ",
      "Scenes/A.json: /objects/4/components/0/fields/sprite: cannot load \"Art/nested.svg\"",
  };
  std::string all;
  for (const auto& e : errors) all += e.ToString() + "\n";
  ASSERT_EQ(errors.size(), expected.size()) << all;
  // rfind with position 0 tests for a prefix, so the decoder's own explanation at the end of a
  // message is not pinned.
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(errors[i].ToString().rfind(expected[i], 0), 0u) << errors[i].ToString();
}

TEST_F(UiSpriteTest, ASpriteCarriesItsFileAndItsPictureIsReadOnce) {
  WriteFile("Art/good.png", PngBytes(8, 8));
  ContentErrors errors;
  auto* s = dynamic_cast<Sprite*>(world->Get<ResourceKinds>().LoadResource("sprite", "Art/good.png", errors));
  ASSERT_TRUE(s) << (errors.empty() ? "" : errors.front().ToString());
  // This compares the files on disk rather than the spelling of the paths, so it has to run before
  // the picture is removed.
  EXPECT_TRUE(std::filesystem::equivalent(s->file(), root / "Art/good.png")) << s->file();
  // The first decode uses what loading read: the file may be gone by then.
  std::filesystem::remove(root / "Art/good.png");
  Picture pixels;
  std::string error;
  EXPECT_TRUE(Picture::DecodeSprite(*s, pixels, nullptr, error)) << error;
  EXPECT_EQ(pixels.width, 8);
  EXPECT_FALSE(Picture::DecodeSprite(*s, pixels, nullptr, error)) << "the bytes are handed over once";
}

TEST_F(UiSpriteTest, BordersStayInsideThePicture) {
  auto s = Sprite::Make("Art/x.png", 10, 8);
  // In a 10x8 picture, left 6 leaves 10 - 6 = 4 for the right border, and bottom 3 leaves 8 - 3 =
  // 5 for the top one.
  s->SetBorder({6, 3, 6, 9});
  EXPECT_EQ(s->border(), (Sprite::Border{6, 3, 4, 5})) << "the far edge gives way to the near one";
  // NaN and negative widths become 0 without disturbing the other sides.
  s->SetBorder({std::nanf(""), -2, 1, 1});
  EXPECT_EQ(s->border(), (Sprite::Border{0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine::uitest
