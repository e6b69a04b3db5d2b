/*
 * Checks how a fade of a canvas group treats the group's alpha, its two input flags and the order
 * of events at completion. A test sets fields on the preset, calls Play, advances the headless
 * world's clock and reads the group back. While a fade runs only the alpha moves; the flags wait
 * for the end, or change at once when there is no time to tween. The flags follow the end alpha
 * unless the preset is told to keep the group's own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/GameTypes.h"
#include "game/ZK_Animation/Presets/ZKTweenCanvasGroup.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using ZK_Animation::ZKTweenCanvasGroup;

namespace {

struct Flags {
  bool blocksRaycasts, interactable;
  friend bool operator==(const Flags&, const Flags&) = default;
};

Flags FlagsOf(const CanvasGroup& g) { return {g.blocksRaycasts(), g.interactable()}; }

// gtest finds this by argument-dependent lookup and prints a failed comparison as named flags
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "{blocks " << f.blocksRaycasts << ", interactable " << f.interactable << "}";
}

class ZKTweenCanvasGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    GameObject* go = world.CreateGameObject("popup", nullptr, true);
    group = go->AddComponent<CanvasGroup>();
    fade = go->AddComponent<ZKTweenCanvasGroup>();
    fade->target = group;
  }
  HeadlessWorld world;
  CanvasGroup* group = nullptr;
  ZKTweenCanvasGroup* fade = nullptr;
};

TEST_F(ZKTweenCanvasGroupTest, InputFlagsFollowTheEndAlphaOnlyAtCompletion) {
  struct Case {
    float alpha;
    bool prevCanvasInteractable;
    bool flagsBefore;
    bool flagsAfter;
  };
  // In the first three rows the flags start opposite to the expected result, so a preset that
  // never wrote them would fail. In the last two they start opposite to what the alpha rule would
  // give, so one that ignored prevCanvasInteractable would fail.
  const Case cases[] = {
      {0.99f, false, true, false},  // anything short of full opacity ignores input
      {1.0f, false, false, true},  {0.0f, false, true, false},
      {1.0f, true, false, false},  // the group's own flags are kept
      {0.0f, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << " prev " << c.prevCanvasInteractable);
    HeadlessWorld w;
    GameObject* go = w.CreateGameObject("popup", nullptr, true);
    auto* g = go->AddComponent<CanvasGroup>();
    // 0.5 differs from each end alpha in the table, so the check at 0.45 s can tell a running fade
    // from a finished one.
    g->SetAlpha(0.5f);
    g->SetBlocksRaycasts(c.flagsBefore);
    g->SetInteractable(c.flagsBefore);
    auto* p = go->AddComponent<ZKTweenCanvasGroup>();
    p->target = g;
    p->alphaValue = c.alpha;
    p->prevCanvasInteractable = c.prevCanvasInteractable;
    p->animDuration = 0.5f;
    p->Play(nullptr);
    w.AdvanceSeconds(0.45);
    EXPECT_NE(g->alpha(), c.alpha);
    EXPECT_EQ(FlagsOf(*g), (Flags{c.flagsBefore, c.flagsBefore})) << "flags hold while the fade runs";
    w.AdvanceSeconds(0.1);
    EXPECT_EQ(g->alpha(), c.alpha);
    EXPECT_EQ(FlagsOf(*g), (Flags{c.flagsAfter, c.flagsAfter}));

    // The immediate path applies the same rule at once.
    g->SetBlocksRaycasts(c.flagsBefore);
    g->SetInteractable(c.flagsBefore);
    p->animDuration = 0;
    p->Play(nullptr);
    EXPECT_EQ(FlagsOf(*g), (Flags{c.flagsAfter, c.flagsAfter}));
  }
}

TEST_F(ZKTweenCanvasGroupTest, CallbackRunsBeforeTheFlagsChangeAndTheFinishListAfter) {
  group->SetBlocksRaycasts(false);
  group->SetInteractable(false);
  fade->alphaValue = 1;
  fade->animDuration = 0.2f;
  // Both start at the opposite of what is expected, so a listener that never ran fails the checks
  // below.
  Flags seenByCallback{true, true}, seenByFinish{false, false};
  float alphaSeenByCallback = -1;
  fade->onFinishAnimationEvent.AddListener([&] { seenByFinish = FlagsOf(*group); });
  // The callback sees alpha already at 1 but both flags still false, so completion goes: last
  // alpha, callback, flags, finish list.
  fade->Play([&] {
    seenByCallback = FlagsOf(*group);
    alphaSeenByCallback = group->alpha();
  });
  world.AdvanceSeconds(0.3);
  EXPECT_EQ(alphaSeenByCallback, 1.0f);
  EXPECT_EQ(seenByCallback, (Flags{false, false}));
  EXPECT_EQ(seenByFinish, (Flags{true, true}));
  EXPECT_TRUE(fade->animTween.IsNone());
}

TEST_F(ZKTweenCanvasGroupTest, MissingGroupIsAddedOnceToThePresetsObject) {
  GameObject* go = world.CreateGameObject("bare", nullptr, true);
  auto* p = go->AddComponent<ZKTweenCanvasGroup>();
  p->alphaValue = 0;
  // Neither a target nor a duration is set, so Play has to supply the group and write the alpha
  // without any time passing.
  p->Play(nullptr);
  ASSERT_TRUE(p->target);
  EXPECT_EQ(p->target->gameObject(), go);
  EXPECT_EQ(p->target->alpha(), 0.0f);
  EXPECT_EQ(p->GetCanvas(), p->target.Get());
  EXPECT_EQ(go->GetComponents<CanvasGroup>().size(), 1u);
}

TEST_F(ZKTweenCanvasGroupTest, FadeIgnoresTheAuthoredEase) {
  // A canvas fade always runs the library's default curve (OutQuad: 0.75 at half time).
  group->SetAlpha(0);
  fade->alphaValue = 1;
  fade->ease = Ease::Linear;
  // Linear would give 0.5 at half time, far outside the 0.02 tolerance around 0.75.
  fade->animDuration = 1;
  fade->Play(nullptr);
  world.AdvanceSeconds(0.5);
  EXPECT_NEAR(group->alpha(), 0.75f, 0.02f);
}

TEST_F(ZKTweenCanvasGroupTest, VisibleRaycastTargetSwitchesAtFullOpacity) {
  fade->VisibleRaycastTarget(0.999f);
  EXPECT_EQ(FlagsOf(*group), (Flags{false, false}));
  fade->VisibleRaycastTarget(1.0f);
  EXPECT_EQ(FlagsOf(*group), (Flags{true, true}));
}

}  // namespace
