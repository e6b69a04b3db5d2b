/*
 * Builds and tears down a fresh world and temporary content folder for each render test, and can
 * start both over in the middle of one. Objects and pictures are made through helpers that place
 * rectangles by their lower-left corner in screen pixels. Render draws the world into the pixel
 * buffer and size that the fixture keeps, and At reads from them, so Render must have run before
 * At is called. Sprites are held by the fixture, so the plain pointers handed out stay valid until
 * the test ends, even across a change of world.
 */
#pragma once
// A tiny world for render tests: a small screen, a content folder of its own, helpers to
// build canvases and pictures in code, and pixel reads in screen terms (y up).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

namespace engine::rendertest {

// The channels are ints, so a failed check prints them as numbers, where bytes would print as
// characters.
struct Rgba {
  int r, g, b, a;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Found by googletest through the type's namespace, so failure messages show the four channels.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Channel by channel within one step of rounding.
inline ::testing::AssertionResult Near(const Rgba& got, const Rgba& want, int tolerance = 1) {
  // All four channels must agree, alpha too. With the default tolerance 127 matches 128 but 126
  // does not.
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(got) << ", want "
                                       << ::testing::PrintToString(want);
}

class RenderTest : public ::testing::Test {
 protected:
  // Width and height differ, so swapped axes do not go unnoticed.
  static constexpr int kWidth = 40, kHeight = 30;

  void SetUp() override {
    RegisterEngineTypes();
    RegisterUiTypes();
    NewWorld();
  }
  void NewWorld() {
    // The old world goes before the folder it was given as its content root.
    world.reset();
    if (!root.empty()) {
      // With an error code the removal reports a failure instead of throwing, so a leftover file
      // does not stop the test.
      std::error_code ec;
      std::filesystem::remove_all(root, ec);
    }
    // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
    // writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "rs-render-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    World::Options options;
    options.screenSize = {kWidth, kHeight};
    world = std::make_unique<World>(std::move(options));
    InstallEngine(*world, EngineConfig(root));
  }
  void TearDown() override {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    Canvas* c = world->CreateGameObject(name, nullptr, true)->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }
  // A rectangle of `size` whose lower-left corner is `corner` pixels from the parent's
  // lower-left corner.
  RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 corner, Vector2 size) {
    GameObject* go = world->CreateGameObject(name, parent, true);
    // The cast is unchecked: the object must have been created with a RectTransform.
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors at the parent's lower-left corner and the pivot at the rectangle's own,
    // the anchored position is the corner itself. Corner {30, 20} with size {10, 10} covers
    // columns 30 to 39 and rows 20 to 29, the upper right of the screen.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(corner);
    rt->SetSizeDelta(size);
    return rt;
  }
  // A rectangle over the whole of its parent.
  RectTransform* MakeFullRect(const std::string& name, Transform* parent) {
    GameObject* go = world->CreateGameObject(name, parent, true);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With the anchors stretched to the parent's corners, the size delta is added to the parent's
    // size, so zero means exactly as large.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
  }
  Image* AddImage(RectTransform* rt, Color c) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(c);
    return image;
  }

  // Writes a PNG under the content root and loads it as a sprite the world owns.
  Sprite* MakePngSprite(const std::string& rel, const Picture& picture) {
    const auto file = root / rel;
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    // ASSERT cannot be used in a function that returns a value, so a failure is recorded and the
    // code goes on; a sprite that fails to load comes back as null.
    EXPECT_TRUE(picture.SavePng(file, error)) << error;
    auto sprite = Sprite::Load(file, rel, error);
    EXPECT_TRUE(sprite) << error;
    // Taken before the move, which leaves the local pointer empty.
    Sprite* raw = sprite.get();
    sprites.push_back(std::move(sprite));
    return raw;
  }
  Sprite* KeepSprite(std::unique_ptr<Sprite> s) {
    sprites.push_back(std::move(s));
    return sprites.back().get();
  }

  // Four quadrants of `half` x `half` pixels: red upper-left, green upper-right, blue
  // lower-left, white lower-right.
  static Picture Quadrants(int half) {
    Picture pic(2 * half, 2 * half);
    for (int y = 0; y < 2 * half; ++y)
      for (int x = 0; x < 2 * half; ++x) {
        uint8_t* p = pic.At(x, y);
        // Picture rows count from the top, so a large y is the lower half, the opposite of At.
        const bool right = x >= half, lower = y >= half;
        const uint8_t c[4] = {static_cast<uint8_t>(!lower && !right ? 255
                                                   : lower && right ? 255
                                                                    : 0),
                              static_cast<uint8_t>(!lower && right  ? 255
                                                   : lower && right ? 255
                                                                    : 0),
                              static_cast<uint8_t>(lower ? 255 : 0), 255};
        std::copy(c, c + 4, p);
      }
    return pic;
  }

  void Render(HeadlessDevice::Kind kind = HeadlessDevice::Preferred()) {
    std::string error;
    // The size is checked as well, since At works out its index from w and h.
    ASSERT_TRUE(RenderToImage(*world, rgba, w, h, kind, &error)) << error;
    ASSERT_EQ(w, static_cast<int>(world->ScreenSize().x));
    ASSERT_EQ(h, static_cast<int>(world->ScreenSize().y));
  }
  // The rendered pixel at screen position (x, y), y up from the bottom row.
  Rgba At(int x, int y) const {
    // The rows are stored from the top, so y is turned over. On a 40 x 30 image (5, 5) is in row
    // 24, and its bytes start at (24 * 40 + 5) * 4 = 3860. Nothing checks the range.
    const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  int CountWarnings(const std::string& part) const {
    int n = 0;
    for (const auto& l : world->log().lines())
      if (l.level == DebugLog::Level::Warning && l.text.find(part) != std::string::npos) ++n;
    return n;
  }

  std::filesystem::path root;
  std::unique_ptr<World> world;
  // Keeps every sprite of the test alive. NewWorld leaves the list alone, so it grows from case to
  // case.
  std::vector<std::unique_ptr<Sprite>> sprites;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
};

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};

}  // namespace engine::rendertest
