// Behaviour shared by every tween preset: the immediate path, timing, kills, replays and
// time-scale independence, run over all presets from one table.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/ZK_Animation/Presets/ZKTweenCanvasGroup.h"
#include "game/ZK_Animation/Presets/ZKTweenGraphicColor.h"
#include "game/ZK_Animation/Presets/ZKTweenMoveAnchoredPosition.h"
#include "game/ZK_Animation/Presets/ZKTweenMoveToTarget.h"
#include "game/ZK_Animation/Presets/ZKTweenRotation.h"
#include "game/ZK_Animation/Presets/ZKTweenScale.h"
#include "game/ZK_Animation/Presets/ZKTweenSpriteRendererColor.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using namespace ZK_Animation;
namespace {

// What a player or a peer sees of one preset: its callback, finish list and kill list.
struct Counters {
  int callback = 0, finish = 0, kill = 0;
  // The function captures this object's address, so the counters must stay in place and alive for
  // as long as it can be called.
  std::function<void()> Callback() {
    return [this] { ++callback; };
  }
};

// Covers only the two lists on the preset. The per-play callback is counted just where a test
// passes Callback() to Play.
void Watch(ZKAnimation& a, Counters& n) {
  a.onFinishAnimationEvent.AddListener([&n] { ++n.finish; });
  a.onKillAnimationEvent.AddListener([&n] { ++n.kill; });
}

// One preset wired to a target whose property starts away from the authored end value.
struct Subject {
  ZKTweenAnimation* preset = nullptr;
  // Midway through a tween both atStart and atEnd are false, which is how the tests tell a moving
  // tween from a waiting or finished one.
  std::function<bool()> atStart;
  std::function<bool()> atEnd;
  std::function<void()> forgetTarget;  // clears the preset's target reference
  GameObject* targetObject = nullptr;  // what the tween writes to
};

struct PresetCase {
  const char* name;
  // True when a world time scale of 0 does not hold the preset back.
  bool independentOfTimeScale;
  // Puts the preset on `host` and its target on an object of its own, so a test can destroy or
  // switch off one without the other.
  Subject (*make)(World& world, GameObject* host);
};

Subject MakeScale(World& world, GameObject* host) {
  Transform* t = world.CreateGameObject("scaled")->transform();
  auto* p = host->AddComponent<ZKTweenScale>();
  p->targetScale = t;
  // Three different values, so an axis that is mixed up or left out would fail atEnd.
  p->valueScale = {2, 3, 4};
  return {p,
          [t] {
            return t->localScale() == Vector3{1, 1, 1};
          },
          [t] {
            return t->localScale() == Vector3{2, 3, 4};
          },
          [p] { p->targetScale.Reset(); }, t->gameObject()};
}

Subject MakeRotation(World& world, GameObject* host) {
  Transform* t = world.CreateGameObject("turned")->transform();
  auto* p = host->AddComponent<ZKTweenRotation>();
  p->targetRotation = t;
  p->rotationValue = {0, 0, 90};
  // Compared by angle with a small tolerance, because quaternion arithmetic rounds and a
  // quaternion and its negative are the same rotation.
  return {p, [t] { return Quaternion::Angle(t->rotation(), Quaternion::Identity()) < 1e-3f; },
          [t] { return Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 0, 90)) < 1e-3f; },
          [p] { p->targetRotation.Reset(); }, t->gameObject()};
}

Subject MakeAnchored(World& world, GameObject* host) {
  auto* rect = dynamic_cast<RectTransform*>(world.CreateGameObject("rect", nullptr, true)->transform());
  // Starting away from zero tells an absolute move from a relative one: adding the target point
  // would end at (110, -30) instead of (100, -50).
  rect->SetAnchoredPosition({10, 20});
  auto* p = host->AddComponent<ZKTweenMoveAnchoredPosition>();
  p->rectMove = rect;
  p->targetPoint = {100, -50};
  return {p,
          [rect] {
            return rect->anchoredPosition() == Vector2{10, 20};
          },
          [rect] {
            return rect->anchoredPosition() == Vector2{100, -50};
          },
          [p] { p->rectMove.Reset(); }, rect->gameObject()};
}

Subject MakeMoveToTarget(World& world, GameObject* host) {
  Transform* mover = world.CreateGameObject("mover")->transform();
  Transform* goal = world.CreateGameObject("goal")->transform();
  goal->SetPosition({5, 6, 7});
  auto* p = host->AddComponent<ZKTweenMoveToTarget>();
  // In this preset `move` is what gets written and `target` is only the place to go, so the forget
  // function clears `move`.
  p->move = mover;
  p->target = goal;
  return {p,
          [mover] {
            return mover->position() == Vector3{0, 0, 0};
          },
          [mover] {
            return mover->position() == Vector3{5, 6, 7};
          },
          [p] { p->move.Reset(); }, mover->gameObject()};
}

Subject MakeCanvas(World& world, GameObject* host) {
  auto* group = world.CreateGameObject("panel", nullptr, true)->AddComponent<CanvasGroup>();
  auto* p = host->AddComponent<ZKTweenCanvasGroup>();
  p->target = group;
  p->alphaValue = 0.25f;
  // Without a target the canvas preset makes its own group, so it has nothing to forget.
  return {p, [group] { return group->alpha() == 1.0f; }, [group] { return group->alpha() == 0.25f; }, nullptr,
          group->gameObject()};
}

Subject MakeGraphic(World& world, GameObject* host) {
  auto* image = world.CreateGameObject("image", nullptr, true)->AddComponent<Image>();
  image->SetColor({1, 1, 1, 1});
  auto* p = host->AddComponent<ZKTweenGraphicColor>();
  p->graphic = image;
  // Blue is 1 at both ends; red, green and alpha move, so neither atStart nor atEnd holds midway.
  p->colorValue = {0, 0.5f, 1, 0.5f};
  return {p,
          [image] {
            return image->color() == Color{1, 1, 1, 1};
          },
          [image] {
            return image->color() == Color{0, 0.5f, 1, 0.5f};
          },
          [p] { p->graphic.Reset(); }, image->gameObject()};
}

Subject MakeSprite(World& world, GameObject* host) {
  auto* sprite = world.CreateGameObject("sprite")->AddComponent<SpriteRenderer>();
  sprite->SetColor({1, 1, 1, 1});
  auto* p = host->AddComponent<ZKTweenSpriteRendererColor>();
  p->_spriteRenderer = sprite;
  p->_colorValue = {0, 0.5f, 1, 0.5f};
  return {p,
          [sprite] {
            return sprite->color() == Color{1, 1, 1, 1};
          },
          [sprite] {
            return sprite->color() == Color{0, 0.5f, 1, 0.5f};
          },
          [p] { p->_spriteRenderer.Reset(); }, sprite->gameObject()};
}

// The second column is what the paused-game test goes by: rotation and move-to-target run on game
// time, the others do not. A new row here puts a preset through each test that uses ForEachPreset.
const PresetCase kPresets[] = {
    {"ZKTweenScale", true, MakeScale},
    {"ZKTweenRotation", false, MakeRotation},
    {"ZKTweenMoveAnchoredPosition", true, MakeAnchored},
    {"ZKTweenMoveToTarget", false, MakeMoveToTarget},
    {"ZKTweenCanvasGroup", true, MakeCanvas},
    {"ZKTweenGraphicColor", true, MakeGraphic},
    {"ZKTweenSpriteRendererColor", true, MakeSprite},
};

class ZKTweenPresetsTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }

  // Builds a fresh world per preset so cases never share tweens.
  template <class Fn>
  void ForEachPreset(Fn&& body) {
    // A return or a failed ASSERT inside the body ends only that preset's turn; the loop goes on
    // with the next one.
    for (const PresetCase& c : kPresets) {
      SCOPED_TRACE(c.name);
      HeadlessWorld world;
      GameObject* host = world.CreateGameObject("host");
      Subject s = c.make(world, host);
      body(c, world, host, s);
    }
  }
};

TEST_F(ZKTweenPresetsTest, NoTimeToTweenOrSwitchedOffObjectWritesEndValueAtOnce) {
  struct Timing {
    float duration, delay;
    bool active;
  };
  // In the first four rows duration plus delay is zero or less: 0, -1 + 0.5 = -0.5, 0.5 - 0.5 = 0
  // and -0.3. The last row has a full second, but its host is switched off.
  const Timing timings[] = {{0, 0, true}, {-1, 0.5f, true}, {0.5f, -0.5f, true}, {-0.2f, -0.1f, true}, {1, 0, false}};
  for (const Timing& t : timings) {
    SCOPED_TRACE(::testing::Message() << "duration " << t.duration << " delay " << t.delay << " active " << t.active);
    ForEachPreset([&](const PresetCase&, World& world, GameObject* host, Subject& s) {
      Counters n;
      Watch(*s.preset, n);
      s.preset->animDuration = t.duration;
      s.preset->delayed = t.delay;
      host->SetActive(t.active);
      s.preset->Play(n.Callback());
      EXPECT_TRUE(s.atEnd());
      EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 0);
      EXPECT_TRUE(s.preset->animTween.IsNone());
      // Time passes before the counters are read, so a late report would be caught too. An
      // immediate play tells neither the callback nor the lists, so callers can't wait on them.
      world.AdvanceSeconds(0.5);
      EXPECT_EQ(n.callback, 0);
      EXPECT_EQ(n.finish, 0);
      EXPECT_EQ(n.kill, 0);
    });
  }
}

TEST_F(ZKTweenPresetsTest, ImmediatePlayLeavesARunningTweenAlone) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    const TweenHandle running = s.preset->animTween;
    s.preset->animDuration = 0;
    // The immediate path writes the end value but neither kills nor replaces the tween already
    // running, which goes on writing to the same property. To stop it, KillAnimation has to be
    // called first.
    s.preset->Play(nullptr);
    EXPECT_EQ(n.kill, 0);
    EXPECT_EQ(s.preset->animTween, running);
    EXPECT_TRUE(world.Get<engine::TweenEngine>().IsActive(running));
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(n.callback, 1) << "the earlier play still completes with its own callback";
    EXPECT_EQ(n.finish, 1);
  });
}

TEST_F(ZKTweenPresetsTest, TweenWaitsOutTheDelayThenCompletesOnce) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    // Delay and duration add up to 0.75 s. The checks fall at 0.2 s, still in the delay, at 0.5 s,
    // halfway through the motion, and at 0.8 s, when it is done.
    s.preset->animDuration = 0.5f;
    s.preset->delayed = 0.25f;
    s.preset->Play(n.Callback());
    EXPECT_FALSE(s.preset->animTween.IsNone());
    world.AdvanceSeconds(0.2);
    EXPECT_TRUE(s.atStart()) << "still waiting out the delay";
    world.AdvanceSeconds(0.3);
    EXPECT_FALSE(s.atStart());
    EXPECT_FALSE(s.atEnd());
    EXPECT_EQ(n.callback, 0);
    world.AdvanceSeconds(0.3);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(n.callback, 1);
    EXPECT_EQ(n.finish, 1);
    EXPECT_EQ(n.kill, 0);
    EXPECT_TRUE(s.preset->animTween.IsNone());
    // A further second shows that completion is reported once and does not repeat.
    world.AdvanceSeconds(1);
    EXPECT_EQ(n.callback, 1);
    EXPECT_EQ(n.finish, 1);
  });
}

TEST_F(ZKTweenPresetsTest, ZeroDurationWithDelayStillTweensAndCompletesAfterTheDelay) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->animDuration = 0;
    // A delay alone is enough to make a real tween: 0 + 0.5 is above zero. It holds the start
    // value until the delay is over, then jumps to the end and, unlike an immediate play, reports
    // completion.
    s.preset->delayed = 0.5f;
    s.preset->Play(n.Callback());
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 1);
    world.AdvanceSeconds(0.45);
    EXPECT_TRUE(s.atStart());
    EXPECT_EQ(n.callback, 0);
    world.AdvanceSeconds(0.1);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(n.callback, 1);
    EXPECT_EQ(n.finish, 1);
  });
}

TEST_F(ZKTweenPresetsTest, PausedGameHoldsOnlyThePresetsOnGameTime) {
  ForEachPreset([](const PresetCase& c, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    world.SetTimeScale(0);
    s.preset->animDuration = 0.5f;
    s.preset->delayed = 0.2f;
    s.preset->Play(n.Callback());
    // Delay and duration need 0.7 s, so one second is ample for a preset that ignores the time
    // scale, while one on game time has not moved.
    world.AdvanceSeconds(1);
    if (c.independentOfTimeScale) {
      EXPECT_TRUE(s.atEnd());
      EXPECT_EQ(n.callback, 1);
    } else {
      EXPECT_TRUE(s.atStart());
      EXPECT_EQ(n.callback, 0);
      world.SetTimeScale(1);
      // Once time runs again, 0.8 s covers the 0.7 s of delay and duration.
      world.AdvanceSeconds(0.8);
      EXPECT_TRUE(s.atEnd());
      EXPECT_EQ(n.callback, 1);
    }
  });
}

TEST_F(ZKTweenPresetsTest, SecondPlayKillsTheFirstAndOnlyTheSecondCallsBack) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    int first = 0, second = 0;
    s.preset->animDuration = 0.5f;
    s.preset->Play([&] { ++first; });
    world.AdvanceSeconds(0.25);
    // The first tween is halfway here. The kill is counted inside this call, before any more time
    // passes, and the new tween sets out from the value reached.
    s.preset->Play([&] { ++second; });
    EXPECT_EQ(n.kill, 1);
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 1);
    // This is 0.65 s from the beginning. The first play would have ended at 0.5 s, but the second
    // began at 0.25 s and runs until 0.75 s, so the end value must not be there yet.
    world.AdvanceSeconds(0.4);
    EXPECT_FALSE(s.atEnd()) << "the second play runs its full duration from the value reached";
    world.AdvanceSeconds(0.2);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(n.finish, 1);
    EXPECT_EQ(n.kill, 1);
  });
}

TEST_F(ZKTweenPresetsTest, KillStopsWhereItIsAndOnlyWhenRunning) {
  ForEachPreset([](const PresetCase&, World& world, GameObject* host, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->SetData(host);
    // With no tween to stop, the call leaves the stored data alone as well; only a kill of a
    // running tween clears it, as checked further down.
    s.preset->KillAnimation();
    EXPECT_EQ(n.kill, 0) << "an idle preset tells nobody";
    EXPECT_EQ(s.preset->dataAnimation.Get(), host);

    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    world.AdvanceSeconds(0.25);
    // Halfway through, the kill must leave the property where it is, neither put back to the start
    // nor moved on to the end.
    s.preset->KillAnimation();
    EXPECT_EQ(n.kill, 1);
    EXPECT_EQ(s.preset->dataAnimation.Get(), nullptr);
    EXPECT_TRUE(s.preset->animTween.IsNone());
    EXPECT_FALSE(s.atStart());
    EXPECT_FALSE(s.atEnd());
    world.AdvanceSeconds(1);
    EXPECT_FALSE(s.atEnd()) << "nothing moves after a kill";
    EXPECT_EQ(n.callback, 0);
    EXPECT_EQ(n.finish, 0);
    // The handle is already empty, so a second kill counts as idle and the list is not told again.
    s.preset->KillAnimation();
    EXPECT_EQ(n.kill, 1);
  });
}

TEST_F(ZKTweenPresetsTest, HandleLeftByAStopOfAllTweensStillReachesTheKillList) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    // This stops the tween in the engine without going through the preset, so the preset keeps a
    // handle to a tween that no longer runs.
    world.Get<engine::TweenEngine>().KillAll();
    EXPECT_FALSE(s.preset->animTween.IsNone());
    s.preset->Play(n.Callback());
    // Play goes by the handle being set, not by whether its tween is still active, so the leftover
    // handle counts as one kill.
    EXPECT_EQ(n.kill, 1);
    world.AdvanceSeconds(0.6);
    EXPECT_EQ(n.callback, 1);
  });
}

TEST_F(ZKTweenPresetsTest, ReplayFromTheFinishListKeepsTheNewTweenKillable) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    ZKTweenAnimation* preset = s.preset;
    bool replayed = false;
    preset->onFinishAnimationEvent.AddListener([&] {
      // The replay completes through this same list; without the guard each completion would start
      // another play.
      if (replayed) return;
      replayed = true;
      preset->In_ZKAnimation_PlayNoCallback();
    });
    preset->animDuration = 0.5f;
    preset->Play(nullptr);
    // The first play ends at 0.5 s and starts the replay from inside its own completion, so at 0.6
    // s the replay is still under way. If the handle were cleared after the finish list ran, the
    // new tween's handle would be lost.
    world.AdvanceSeconds(0.6);
    ASSERT_TRUE(replayed);
    EXPECT_FALSE(preset->animTween.IsNone()) << "the replay's handle must survive the first completion";
    EXPECT_TRUE(world.Get<engine::TweenEngine>().IsActive(preset->animTween));
    // Only the rise caused by the next call is checked, whatever the replay itself may have added
    // to the count.
    const int killsBefore = n.kill;
    preset->KillAnimation();
    EXPECT_EQ(n.kill, killsBefore + 1);
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 0);
  });
}

TEST_F(ZKTweenPresetsTest, MissingTargetSkipsThePlay) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    if (!s.forgetTarget) return;
    Counters n;
    Watch(*s.preset, n);
    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    const TweenHandle running = s.preset->animTween;
    // The tween already started keeps running after the reference is cleared. Both a timed and an
    // immediate play are then tried, and neither may touch that tween or its handle.
    s.forgetTarget();
    s.preset->Play(nullptr);
    s.preset->animDuration = 0;
    s.preset->Play(nullptr);
    EXPECT_EQ(n.kill, 0) << "a skipped play kills nothing";
    EXPECT_EQ(s.preset->animTween, running);
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 1);
  });
}

TEST_F(ZKTweenPresetsTest, PlayStartPlaysOnTheFirstFrame) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->isPlayStart = true;
    s.preset->animDuration = 0.25f;
    EXPECT_TRUE(s.preset->animTween.IsNone());
    // Setting isPlayStart does nothing by itself; the play begins with the world's first step, so
    // duration and the other fields can still be set before it.
    world.Step();
    EXPECT_FALSE(s.preset->animTween.IsNone());
    world.AdvanceSeconds(0.4);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(n.finish, 1);
  });
}

TEST_F(ZKTweenPresetsTest, DestroyedTargetIsNeverWrittenAndNeverCompletes) {
  ForEachPreset([](const PresetCase&, World& world, GameObject*, Subject& s) {
    Counters n;
    Watch(*s.preset, n);
    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    world.AdvanceSeconds(0.1);
    // The preset lives on, as its host is another object. The tween must drop out of the engine
    // without a callback or a finish report.
    world.Destroy(s.targetObject);
    world.AdvanceSeconds(1);
    EXPECT_EQ(world.Get<engine::TweenEngine>().ActiveCount(), 0);
    EXPECT_EQ(n.callback, 0);
    EXPECT_EQ(n.finish, 0);
  });
}

TEST_F(ZKTweenPresetsTest, TweenOutlivingItsPresetStillMovesTheTargetButFinishesForNobody) {
  ForEachPreset([](const PresetCase&, World& world, GameObject* host, Subject& s) {
    // The finish and kill lists belong to the preset and go with the host, so only the callback is
    // counted.
    Counters n;
    s.preset->animDuration = 0.5f;
    s.preset->Play(n.Callback());
    world.AdvanceSeconds(0.1);
    // The tween runs in the world's engine and writes to a separate object, so it carries on to
    // the end value. The callback given to Play is dropped along with the preset.
    world.Destroy(host);
    world.AdvanceSeconds(1);
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(n.callback, 0);
  });
}

TEST_F(ZKTweenPresetsTest, AnimDurationLeavesTheDelayOut) {
  HeadlessWorld world;
  auto* p = world.CreateGameObject("host")->AddComponent<ZKTweenScale>();
  p->animDuration = 1;
  p->delayed = 0.5f;
  // The result is 1, not 1.5; a caller waiting for the whole play has to add `delayed` itself.
  EXPECT_EQ(p->AnimDuration(), 1.0f);
}

}  // namespace
