// The two colour presets (UI graphic and sprite renderer) share their rules.

#include <gtest/gtest.h>

#include <functional>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/ZK_Animation/Presets/ZKTweenGraphicColor.h"
#include "game/ZK_Animation/Presets/ZKTweenSpriteRendererColor.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using namespace ZK_Animation;

namespace {

// Reaches the tinted component and the end-colour field of either colour preset.
struct Tinted {
  ZKTweenAnimation* preset;
  std::function<Color()> color;
  std::function<void(Color)> setColor;
  // Points into the preset component, so it must not be used after the world that made it is gone.
  Color* endColor;
  // Clears only the preset's reference; the tinted component stays alive and color() can still
  // read it.
  std::function<void()> forgetTarget;
  std::function<bool*()> follow;
};

// The returned functions hold raw pointers to the component and the preset, so the world passed in
// must outlive the result.
Tinted MakeGraphicPreset(World& world) {
  auto* image = world.CreateGameObject("image", nullptr, true)->AddComponent<Image>();
  auto* p = image->gameObject()->AddComponent<ZKTweenGraphicColor>();
  p->graphic = image;
  return {p,
          [image] { return image->color(); },
          [image](Color c) { image->SetColor(c); },
          &p->colorValue,
          [p] { p->graphic.Reset(); },
          [p] { return &p->_followColorGraphic; }};
}

Tinted MakeSpritePreset(World& world) {
  auto* sprite = world.CreateGameObject("sprite")->AddComponent<SpriteRenderer>();
  auto* p = sprite->gameObject()->AddComponent<ZKTweenSpriteRendererColor>();
  p->_spriteRenderer = sprite;
  return {p,
          [sprite] { return sprite->color(); },
          [sprite](Color c) { sprite->SetColor(c); },
          &p->_colorValue,
          [p] { p->_spriteRenderer.Reset(); },
          [p] { return &p->_followColorGraphic; }};
}

struct ColorCase {
  const char* name;
  Tinted (*make)(World&);
};
// The tests loop over this table, so another colour preset with the same rules needs one factory
// and one row.
const ColorCase kColorPresets[] = {{"ZKTweenGraphicColor", MakeGraphicPreset},
                                   {"ZKTweenSpriteRendererColor", MakeSpritePreset}};

class ZKTweenColorPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }
};

TEST_F(ZKTweenColorPresetsTest, DefaultEndColourIsOpaqueWhite) {
  HeadlessWorld world;
  // One world can serve both presets here because nothing is played.
  for (const ColorCase& c : kColorPresets) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(*c.make(world).endColor, (Color{1, 1, 1, 1}));
  }
}

TEST_F(ZKTweenColorPresetsTest, FollowFlagFadesTheCurrentTintAndKeepsItInTheField) {
  for (const ColorCase& c : kColorPresets) {
    SCOPED_TRACE(c.name);
    HeadlessWorld world;
    Tinted t = c.make(world);
    t.setColor({1, 0, 0, 1});
    *t.endColor = {1, 1, 1, 0};
    *t.follow() = true;
    t.preset->animDuration = 0.5f;
    t.preset->Play(nullptr);
    // Play itself rewrites the field: red, green and blue come from the current tint (1, 0, 0) and
    // alpha from the authored 0, giving (1, 0, 0, 0).
    EXPECT_EQ(*t.endColor, (Color{1, 0, 0, 0}));
    world.AdvanceSeconds(0.25);
    const Color mid = t.color();
    // Start and end share these three channels, so they can be compared exactly midway; only alpha
    // is in motion.
    EXPECT_EQ(mid.r, 1.0f);
    EXPECT_EQ(mid.g, 0.0f);
    EXPECT_EQ(mid.b, 0.0f);
    EXPECT_GT(mid.a, 0.0f);
    EXPECT_LT(mid.a, 1.0f);
    world.AdvanceSeconds(0.3);
    EXPECT_EQ(t.color(), (Color{1, 0, 0, 0}));

    // Each play follows again: a green tint now fades in to the authored alpha.
    t.setColor({0, 1, 0, 0.2f});
    // The field still holds (1, 0, 0, 0) from the first play. Following green replaces its first
    // three channels and keeps alpha 0, and the immediate path must do so too.
    t.preset->animDuration = 0;
    t.preset->Play(nullptr);
    EXPECT_EQ(t.color(), (Color{0, 1, 0, 0}));
    EXPECT_EQ(*t.endColor, (Color{0, 1, 0, 0}));
  }
}

TEST_F(ZKTweenColorPresetsTest, WithoutFollowTheAuthoredColourIsKept) {
  for (const ColorCase& c : kColorPresets) {
    SCOPED_TRACE(c.name);
    HeadlessWorld world;
    Tinted t = c.make(world);
    // The red tint differs from the authored blue, so following it by mistake would end at (1, 0,
    // 0, 0.5). The follow flag is left at its default.
    t.setColor({1, 0, 0, 1});
    *t.endColor = {0, 0, 1, 0.5f};
    t.preset->animDuration = 0;
    t.preset->Play(nullptr);
    EXPECT_EQ(t.color(), (Color{0, 0, 1, 0.5f}));
    EXPECT_EQ(*t.endColor, (Color{0, 0, 1, 0.5f}));
  }
}

TEST_F(ZKTweenColorPresetsTest, MissingTargetDoesNothingAtAll) {
  for (const ColorCase& c : kColorPresets) {
    SCOPED_TRACE(c.name);
    HeadlessWorld world;
    Tinted t = c.make(world);
    int kills = 0;
    t.preset->onKillAnimationEvent.AddListener([&] { ++kills; });
    *t.follow() = true;
    *t.endColor = {0.3f, 0.3f, 0.3f, 0.3f};
    // The target goes last, after the follow flag and a recognisable end colour are set, so any
    // rewrite of the field by Play would show.
    t.forgetTarget();
    t.preset->animDuration = 0;
    t.preset->Play(nullptr);
    // Zero duration tried the immediate path; one second now tries the timed one. Neither may
    // start a tween or reach the kill list.
    t.preset->animDuration = 1;
    t.preset->Play(nullptr);
    EXPECT_EQ(*t.endColor, (Color{0.3f, 0.3f, 0.3f, 0.3f})) << "nothing to follow";
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 0);
    EXPECT_EQ(kills, 0);
  }
}

}  // namespace
