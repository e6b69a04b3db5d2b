/*
 * Drives TweenEngine with hand-picked time steps and watches what it does through the getters,
 * setters and completion callbacks it calls. To registers a tween and Update moves it: wait out
 * the delay, read the start value once, write eased values, then complete and free the slot. Many
 * tests have callbacks kill, create or update tweens while Update is still running, since those
 * cases put the pool and the running callback at risk. Tests with several cases build a fresh
 * engine for each, so slots and counts start from nothing.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/tween/TweenEngine.h"

namespace engine {
namespace {

// A float property that counts how it is read and written.
struct Probe {
  // Serves as both the start value the getter reports and the place the setter writes to, so a
  // test can also change it from outside.
  float value = 0;
  int gets = 0;
  int sets = 0;
  int completions = 0;
  // The callbacks capture this, so a Probe must stay at the same address and outlive the last
  // Update that can call them.
  std::function<float()> Getter() {
    return [this] {
      ++gets;
      return value;
    };
  }
  std::function<void(float)> Setter() {
    return [this](float v) {
      ++sets;
      value = v;
    };
  }
  std::function<void()> Done() {
    return [this] { ++completions; };
  }
};

class TweenEngineTest : public ::testing::Test {
 protected:
  // Uses a linear ease so that expected values follow directly from elapsed time over duration.
  // Returns the Tween, so a test can chain further settings or keep it as a handle.
  Tween Start(Probe& p, float end, float duration) {
    return tweens.To(p.Getter(), p.Setter(), end, duration).SetEase(Ease::Linear).OnComplete(p.Done());
  }
  // Passes the same step as scaled and as unscaled time, for tests where the difference doesn't
  // matter.
  void Step(float dt) { tweens.Update(dt, dt); }

  TweenEngine tweens;
};

TEST_F(TweenEngineTest, MovesFromSampledStartToExactEnd) {
  Probe p;
  p.value = 2;
  const TweenHandle h = Start(p, 6, 1);
  EXPECT_EQ(p.gets, 0);  // nothing happens before the first Update
  Step(0.25f);
  // A quarter of the way from 2 to 6 is 2 + 4 * 0.25 = 3.
  EXPECT_FLOAT_EQ(p.value, 3);
  Step(0.5f);
  EXPECT_FLOAT_EQ(p.value, 5);
  EXPECT_TRUE(tweens.IsActive(h));
  // Brings the elapsed time to 1.25 s, past the duration of 1. The surplus must not carry the
  // value beyond 6.
  Step(0.5f);
  EXPECT_EQ(p.value, 6.0f);
  // The getter ran once in three updates. Reading it again would restart the interpolation from a
  // value the tween itself had written.
  EXPECT_EQ(p.gets, 1);
  EXPECT_EQ(p.completions, 1);
  EXPECT_FALSE(tweens.IsActive(h));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenEngineTest, EaseShapesProgress) {
  struct Case {
    Ease ease;
    float overshoot;
    float expectedAtHalf;
  };
  // Unset eases as OutQuad, hence 0.75. InBack dips below the start value, which shows that eased
  // progress isn't clamped before interpolation.
  const Case cases[] = {{Ease::Unset, kDefaultOvershoot, 0.75f},
                        {Ease::InQuad, kDefaultOvershoot, 0.25f},
                        {Ease::InBack, kDefaultOvershoot, -0.0876975f},
                        {Ease::InBack, 0, 0.125f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    TweenEngine engine;
    Probe p;
    engine.To(p.Getter(), p.Setter(), 1, 2).SetEase(c.ease, c.overshoot);
    // One second of a two-second tween is progress 0.5, and going from 0 to 1 makes the value
    // equal to the eased progress.
    engine.Update(1, 1);
    EXPECT_NEAR(p.value, c.expectedAtHalf, 1e-5f);
  }
}

TEST_F(TweenEngineTest, OvershootingEaseStillEndsExactlyOnTheEndValue) {
  Probe p;
  p.value = 2;  // 2 + (0.3 - 2) * 1 is not 0.3 in float
  tweens.To(p.Getter(), p.Setter(), 0.3f, 1).SetEase(Ease::OutElastic);
  // Seven sevenths may sum to slightly less than 1 in float. The extra step after the loop makes
  // sure the tween is past its end.
  for (int i = 0; i < 7; ++i) Step(1.0f / 7);
  Step(0.1f);
  EXPECT_EQ(p.value, 0.3f);
}

TEST_F(TweenEngineTest, StartValueIsSampledWhenTheDelayEnds) {
  Probe p;
  Start(p, 10, 1).SetDelay(0.5f);
  Step(0.25f);
  EXPECT_EQ(p.gets, 0);
  EXPECT_EQ(p.sets, 0);
  p.value = 4;  // moved by someone else during the delay
  Step(0.5f);   // delay ends with 0.25 s to spare
  // The 0.25 s left over from the delay already counts: 4 + (10 - 4) * 0.25 = 5.5. The base is 4,
  // the value at the end of the delay, not the 0 from creation.
  EXPECT_FLOAT_EQ(p.value, 5.5f);
  EXPECT_EQ(p.gets, 1);
  Step(0.75f);
  EXPECT_EQ(p.value, 10.0f);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(TweenEngineTest, DelayAddsUpOverManySmallFrames) {
  struct Case {
    float delay, frame;
    int frames;
  };
  // Summed in float, these frames fall just short of the delay.
  const Case cases[] = {{0.5f, 1.0f / 60, 30}, {2.5f, 0.1f, 25}, {1.8f, 0.3f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    TweenEngine engine;
    Probe p;
    // With a duration of 0, completion marks the very frame in which the delay ends.
    engine.To(p.Getter(), p.Setter(), 1, 0).SetDelay(c.delay).OnComplete(p.Done());
    // Runs one frame less than needed first, so both finishing early and finishing late fail. For
    // 1.8 s in frames of 0.3 s, the fifth frame stands at 1.5 and the sixth must complete.
    for (int i = 0; i < c.frames - 1; ++i) engine.Update(c.frame, c.frame);
    EXPECT_EQ(p.completions, 0);
    engine.Update(c.frame, c.frame);
    EXPECT_EQ(p.completions, 1);
  }
}

TEST_F(TweenEngineTest, IndependentTweensIgnoreTheTimeScale) {
  Probe scaled, independent;
  Start(scaled, 1, 1);
  Start(independent, 1, 1).SetUpdate(true);
  // The first argument is scaled time and the second unscaled. A tween set to be independent
  // follows the second.
  tweens.Update(0, 0.5f);  // game paused
  EXPECT_EQ(scaled.value, 0.0f);
  EXPECT_FLOAT_EQ(independent.value, 0.5f);
  // The reverse case: unscaled time stands still, so the scaled tween alone moves.
  tweens.Update(0.25f, 0);
  EXPECT_FLOAT_EQ(scaled.value, 0.25f);
  EXPECT_FLOAT_EQ(independent.value, 0.5f);
  tweens.Update(0, 0.5f);
  EXPECT_EQ(independent.completions, 1);
  EXPECT_EQ(scaled.completions, 0);
}

TEST_F(TweenEngineTest, ZeroDurationCompletesOnceTheDelayIsOver) {
  struct Case {
    float delay;
    std::vector<float> steps;  // the last one completes
  };
  // A step of 0 is enough to complete when nothing is left to wait for, and a negative delay
  // counts as none.
  const Case cases[] = {{0, {0}}, {0, {0.1f}}, {0.5f, {0.25f, 0.25f}}, {-1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.delay));
    TweenEngine engine;
    Probe p;
    engine.To(p.Getter(), p.Setter(), 7, 0).SetDelay(c.delay).OnComplete(p.Done());
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(p.completions, 0);
      engine.Update(c.steps[i], c.steps[i]);
    }
    EXPECT_EQ(p.value, 7.0f);
    EXPECT_EQ(p.completions, 1);
    // A further update must not call the completion callback a second time.
    engine.Update(1, 1);
    EXPECT_EQ(p.completions, 1);
  }
}

TEST_F(TweenEngineTest, BadDurationsDelaysAndStepsCountAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Probe a, b, c;
  Start(a, 1, -2);
  Start(b, 1, nan);
  Start(c, 1, 1).SetDelay(nan);
  // The NaN step counts as 0 for these scaled tweens, yet the update still runs: a and b, whose
  // bad durations became 0, complete in it.
  tweens.Update(nan, -1);
  EXPECT_EQ(a.completions, 1);
  EXPECT_EQ(b.completions, 1);
  EXPECT_EQ(c.value, 0.0f);  // started, not moved
  // A NaN kept in c's elapsed time would survive every later addition and c could not finish.
  // Completing after one normal second shows that none was stored.
  Step(1);
  EXPECT_EQ(c.completions, 1);
}

TEST_F(TweenEngineTest, KillStopsWhereItIsAndNeverCompletes) {
  Probe p;
  const TweenHandle h = Start(p, 1, 1);
  Step(0.5f);
  EXPECT_TRUE(tweens.Kill(h));
  EXPECT_FALSE(tweens.IsActive(h));
  // Remembers the count so that a later write would be noticed even if it wrote the same value.
  const int sets = p.sets;
  Step(1);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  EXPECT_EQ(p.sets, sets);
  EXPECT_EQ(p.completions, 0);
  EXPECT_FALSE(tweens.Kill(h));  // already gone
  // A default-constructed handle refers to no tween, so Kill returns false just as it does for one
  // already gone.
  EXPECT_FALSE(tweens.Kill(TweenHandle{}));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenEngineTest, KillAllEndsEveryTweenWithoutCompleting) {
  Probe a, b, c;
  Start(a, 1, 1);
  Start(b, 1, 2).SetDelay(1);
  Start(c, 1, 0);
  // Leaves one tween in each state before KillAll: a is halfway, b is still in its delay and c has
  // completed.
  Step(0.5f);
  EXPECT_EQ(c.completions, 1);
  tweens.KillAll();
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Long enough to finish both a and b, had either survived.
  Step(5);
  EXPECT_EQ(a.completions, 0);
  EXPECT_EQ(b.completions, 0);
  EXPECT_FLOAT_EQ(a.value, 0.5f);
  EXPECT_EQ(b.sets, 0);
}

TEST_F(TweenEngineTest, StaleHandleNeverReachesTheTweenThatReusedItsSlot) {
  for (bool completeFirst : {false, true}) {
    SCOPED_TRACE(completeFirst ? "old tween completed" : "old tween killed");
    TweenEngine engine;
    Probe oldP, newP;
    // Kept as a Tween rather than a bare handle, because its setters are also tried after the slot
    // has passed to another tween.
    Tween old = engine.To(oldP.Getter(), oldP.Setter(), 1, 0.5f);
    if (completeFirst)
      engine.Update(1, 1);
    else
      engine.Kill(old);
    const TweenHandle fresh =
        engine.To(newP.Getter(), newP.Setter(), 1, 1).SetEase(Ease::Linear).OnComplete(newP.Done());
    // A precondition for the rest: unless both tweens share the slot, rejecting the old handle
    // proves little.
    ASSERT_EQ(fresh.index, old.handle().index);  // the slot was reused
    EXPECT_FALSE(engine.IsActive(old));
    EXPECT_FALSE(engine.Kill(old));
    // Each call would show if it reached the new tween: the delay would hold it at 0, InQuad would
    // give 0.25 instead of 0.5, the callback would count on oldP, and unscaled time would stop it,
    // since the updates below pass 0 for that.
    old.SetDelay(10).SetEase(Ease::InQuad).OnComplete(oldP.Done()).SetUpdate(true);  // all ignored
    engine.Update(0.5f, 0);
    EXPECT_FLOAT_EQ(newP.value, 0.5f);
    engine.Update(0.5f, 0);
    EXPECT_EQ(newP.completions, 1);
    EXPECT_EQ(oldP.completions, 0);
  }
}

TEST_F(TweenEngineTest, CompletionCallbackCanKillATweenEarlierOrLaterInThePool) {
  for (bool victimFirst : {true, false}) {
    SCOPED_TRACE(victimFirst ? "victim before killer" : "victim after killer");
    TweenEngine engine;
    Probe killer, victim;
    TweenHandle victimHandle;
    // Captures victimHandle by reference, as does the killer's callback, because the handle may be
    // assigned after the killer has been created.
    auto startVictim = [&] {
      victimHandle = engine.To(victim.Getter(), victim.Setter(), 1, 1).OnComplete(victim.Done());
    };
    if (victimFirst) startVictim();
    engine.To(killer.Getter(), killer.Setter(), 1, 0.5f).OnComplete([&] { engine.Kill(victimHandle); });
    if (!victimFirst) startVictim();
    // Completes the killer at 0.5 s while the victim is only halfway. A victim earlier in the pool
    // has already moved in this update, a later one has not.
    engine.Update(0.5f, 0.5f);
    EXPECT_FALSE(engine.IsActive(victimHandle));
    // The count differs between the two orders, so the test compares against a snapshot instead of
    // a fixed number.
    const int sets = victim.sets;
    engine.Update(1, 1);
    EXPECT_EQ(victim.sets, sets);
    EXPECT_EQ(victim.completions, 0);
    EXPECT_EQ(engine.ActiveCount(), 0);
  }
}

TEST_F(TweenEngineTest, SetterCanKillItsOwnTween) {
  for (bool onFinalValue : {false, true}) {
    SCOPED_TRACE(onFinalValue ? "on the final value" : "on the first value");
    TweenEngine engine;
    Probe p;
    TweenHandle self;
    // Captured by copy and too long for the small-string buffer of common standard libraries, so
    // reading it after the closure was destroyed would touch freed memory.
    const std::string tag = "state the running setter still reads after the kill";
    std::vector<std::string> seen;
    self = engine
               .To(
                   p.Getter(),
                   [&, tag](float v) {
                     p.value = v;
                     ++p.sets;
                     // Comparing with 1 exactly works because the last value written is the end
                     // value itself.
                     if (!onFinalValue || v == 1) engine.Kill(self);
                     // Runs after the kill on purpose: the engine has to keep the setter and its
                     // captures alive until the call returns.
                     seen.push_back(tag);
                   },
                   1, 1)
               .OnComplete(p.Done());
    // The first write is 0.75, from the default OutQuad at half time, so the variant for the final
    // value kills on the second write.
    engine.Update(0.5f, 0.5f);
    engine.Update(1, 1);
    engine.Update(1, 1);
    EXPECT_EQ(p.sets, onFinalValue ? 2 : 1);
    EXPECT_EQ(seen.back(), tag);
    // Holds for the final value too: the setter runs before completion, and a kill from inside it
    // cancels the callback.
    EXPECT_EQ(p.completions, 0);
    EXPECT_EQ(engine.ActiveCount(), 0);
    Probe next;
    const TweenHandle reused = engine.To(next.Getter(), next.Setter(), 1, 1).OnComplete(next.Done());
    // The slot has to return to the pool exactly once. Together with the counts below, this would
    // reveal a slot that was lost or freed twice.
    EXPECT_EQ(reused.index, self.index);
    engine.Update(1, 1);
    EXPECT_EQ(next.completions, 1);
    EXPECT_EQ(engine.ActiveCount(), 0);
  }
}

TEST_F(TweenEngineTest, GetterAndSetterCanKillAll) {
  for (bool fromGetter : {true, false}) {
    SCOPED_TRACE(fromGetter ? "getter" : "setter");
    TweenEngine engine;
    Probe before, after, self;
    engine.To(before.Getter(), before.Setter(), 1, 1).OnComplete(before.Done());
    engine
        .To(
            [&] {
              // Kills everything and then still returns a value. The engine has to notice the kill
              // before it passes that value to the setter, hence the 0 sets expected below.
              if (fromGetter) engine.KillAll();
              return 0.0f;
            },
            [&](float) {
              ++self.sets;
              engine.KillAll();
            },
            1, 1)
        .OnComplete(self.Done());
    engine.To(after.Getter(), after.Setter(), 1, 1).OnComplete(after.Done());
    engine.Update(0.5f, 0.5f);
    EXPECT_EQ(engine.ActiveCount(), 0);
    // The tween behind the caller was killed before its turn in the same update, so its setter
    // must not run.
    EXPECT_EQ(after.sets, 0);
    EXPECT_EQ(self.sets, fromGetter ? 0 : 1);
    engine.Update(1, 1);
    EXPECT_EQ(before.completions + after.completions + self.completions, 0);
  }
}

TEST_F(TweenEngineTest, CompletionCallbackCanKillAllIncludingTweensFinishingThisFrame) {
  Probe a, b;
  tweens.To(a.Getter(), a.Setter(), 1, 1).OnComplete([&] {
    ++a.completions;
    tweens.KillAll();
  });
  // Would finish in the same step as a, but comes after it in the pool and is killed before its
  // turn.
  Start(b, 1, 1);
  Step(1);
  EXPECT_EQ(a.completions, 1);
  EXPECT_EQ(b.completions, 0);
  EXPECT_EQ(b.sets, 0);
}

TEST_F(TweenEngineTest, TweenCreatedDuringUpdateStartsOnTheNextUpdate) {
  // Created at completion, the new tween takes the creator's slot (behind the loop);
  // created from the setter, it takes a freed slot ahead of the loop.
  for (bool fromCompletion : {true, false}) {
    SCOPED_TRACE(fromCompletion ? "from completion" : "from setter");
    TweenEngine engine;
    Probe first, spare, second;
    TweenHandle secondHandle;
    auto chain = [&] { secondHandle = engine.To(second.Getter(), second.Setter(), 1, 1).SetEase(Ease::Linear); };
    const TweenHandle firstHandle = engine
                                        .To(
                                            first.Getter(),
                                            [&](float v) {
                                              first.value = v;
                                              // Creates the second tween on the first write only,
                                              // while the tween that owns this setter still holds
                                              // its own slot.
                                              if (!fromCompletion && first.sets++ == 0) chain();
                                            },
                                            1, 0.5f)
                                        .OnComplete([&] {
                                          if (fromCompletion) chain();
                                        });
    const TweenHandle spareHandle = engine.To(spare.Getter(), spare.Setter(), 1, 5);
    // Frees a slot ahead of first, which the tween made from the setter will take.
    engine.Kill(spareHandle);
    engine.Update(0.5f, 0.5f);
    // Confirms that each variant really got the slot position it is meant to test, behind the loop
    // or ahead of it.
    EXPECT_EQ(secondHandle.index, fromCompletion ? firstHandle.index : spareHandle.index);
    EXPECT_TRUE(engine.IsActive(secondHandle));
    EXPECT_EQ(second.gets, 0);
    EXPECT_EQ(second.sets, 0);
    // The previous owner's handle must not kill the tween that now lives in the slot.
    EXPECT_FALSE(engine.Kill(fromCompletion ? firstHandle : spareHandle));
    engine.Update(0.25f, 0.25f);
    // Had the new tween also received the 0.5 s step it was created in, it would stand at 0.75
    // here.
    EXPECT_FLOAT_EQ(second.value, 0.25f);
  }
}

// With a frame clock, a tween's clock starts when it is made: one made during a frame,
// after that frame's step had passed, moves from the next frame on, so it takes its whole
// duration. One made after the frame's Update (or before the frame began) moves at once.
TEST_F(TweenEngineTest, WithAFrameClockATweenMadeDuringAFrameFirstMovesInTheNext) {
  struct Case {
    const char* what;
    bool madeInTheFrame;  // after the frame's step, before its Update
    bool independent;
    float delay;
    // The duration of 0.5 s takes five frames. Being made within a frame adds one, and the 0.2 s
    // delay adds two more.
    int framesToEnd;  // at 0.1 s a frame, counting the frame it is made in
  };
  const Case cases[] = {
      {"made in the frame", true, false, 0, 6},
      {"made in the frame, independent of the time scale", true, true, 0, 6},
      {"made in the frame, with a delay", true, false, 0.2f, 8},
      {"made before the frame", false, false, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TweenEngine engine;
    int frame = 1;
    // The engine is given the address, so changing the local variable is what moves the clock on.
    engine.SetFrameClock(&frame);
    Probe p;
    // Frame 0 stands for a moment before frame 1 begins, so the tween is already older than the
    // first update.
    if (!c.madeInTheFrame) frame = 0;
    engine.To(p.Getter(), p.Setter(), 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(c.delay)
        .SetUpdate(c.independent)
        .OnComplete(p.Done());
    frame = 1;
    int frames = 0;
    // Update runs while the clock still shows the current frame, and the number goes up
    // afterwards. The limit of 20 ends the loop if the tween never completes.
    for (; frames < 20 && p.completions == 0; ++frame) {
      engine.Update(0.1f, 0.1f);
      ++frames;
      if (frames == 1 && c.madeInTheFrame) {
        EXPECT_EQ(p.gets, 0) << "nothing moves in the frame it was made in";
        EXPECT_EQ(p.sets, 0);
      }
    }
    EXPECT_EQ(frames, c.framesToEnd);
    EXPECT_FLOAT_EQ(p.value, 1);
  }
}

TEST_F(TweenEngineTest, SetterCanGrowThePoolWhileItRuns) {
  Probe p;
  // Sized up front, because the callbacks point at the individual probes and a reallocation would
  // leave them dangling.
  std::vector<Probe> spawned(3000);
  const std::string tag = "captured state that must survive";
  std::vector<std::string> seen;
  tweens.To(
      p.Getter(),
      [&, tag](float v) {
        // Spawns on the first write only. Adding 3000 tweens makes the pool grow while this
        // closure is still running.
        if (p.sets++ == 0)
          for (Probe& s : spawned) Start(s, 1, 1);
        // Reads captured state after the growth, so the closure must not have been moved or
        // destroyed along with pool storage.
        seen.push_back(tag);
        p.value = v;
      },
      1, 1);
  Step(0.5f);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], tag);
  EXPECT_EQ(tweens.ActiveCount(), 3001);
  // The new tweens are in the pool but wait for the next update, even though they were added while
  // the loop was running.
  EXPECT_EQ(spawned.back().sets, 0);
  Step(0.5f);
  EXPECT_EQ(p.value, 1.0f);
  EXPECT_FLOAT_EQ(spawned.front().value, 0.5f);
  EXPECT_FLOAT_EQ(spawned.back().value, 0.5f);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(TweenEngineTest, UpdateFromInsideACallbackIsIgnored) {
  Probe p;
  tweens
      .To(
          p.Getter(),
          [&](float v) {
            p.value = v;
            // If this were obeyed it would push the tween to its end and call this setter again
            // from within itself. Ignoring it leaves the value at 0.25.
            tweens.Update(1, 1);
          },
          1, 1)
      .SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.25f);
}

TEST_F(TweenEngineTest, ThrowingSetterLeavesTheEngineUsable) {
  Probe p;
  bool thrown = false;
  // Comes before the throwing tween in the pool, so it has already moved by 0.25 when the
  // exception leaves Update.
  Start(p, 1, 1);
  tweens.To([] { return 0.0f; },
            [&](float) {
              if (!thrown) {
                thrown = true;
                throw std::runtime_error("setter failed");
              }
            },
            1, 1);
  EXPECT_THROW(Step(0.25f), std::runtime_error);
  // Shows that the engine no longer considers itself inside an update. Otherwise this step would
  // be ignored like a nested one and the value would stay at 0.25.
  Step(0.25f);
  EXPECT_FLOAT_EQ(p.value, 0.5f);
  // The tween whose setter threw stays in the pool as well.
  EXPECT_EQ(tweens.ActiveCount(), 2);
}

TEST_F(TweenEngineTest, DeadTargetDropsTheTweenSilently) {
  // Frames: 0.25 (in the delay), 0.5 (starts, a quarter of the way), 0.75 (would complete).
  for (int diesBeforeFrame = 0; diesBeforeFrame < 3; ++diesBeforeFrame) {
    SCOPED_TRACE("target dies before frame " + std::to_string(diesBeforeFrame));
    TweenEngine engine;
    Probe p;
    // The test keeps its own reference throughout, so the target dies by its alive flag and not by
    // the pointer expiring.
    auto target = std::make_shared<ObjectControl>();
    const TweenHandle h = engine.To(p.Getter(), p.Setter(), 1, 1).SetDelay(0.5f).SetTarget(target).OnComplete(p.Done());
    const float frames[] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
      if (i == diesBeforeFrame) {
        target->alive = false;
        // Dying before the last frame leaves one read and one write already made, so the counts
        // are compared with a snapshot.
        const int gets = p.gets, sets = p.sets;
        // Plays out all remaining frames, which would be enough time to complete had the tween
        // been kept.
        for (int j = i; j < 3; ++j) engine.Update(frames[j], frames[j]);
        EXPECT_EQ(p.gets, gets);
        EXPECT_EQ(p.sets, sets);
        break;
      }
      engine.Update(frames[i], frames[i]);
    }
    EXPECT_EQ(p.completions, 0);
    EXPECT_FALSE(engine.IsActive(h));
    EXPECT_EQ(engine.ActiveCount(), 0);
  }
}

TEST_F(TweenEngineTest, LiveTargetDoesNotDisturbTheTween) {
  Probe p;
  auto target = std::make_shared<ObjectControl>();
  Start(p, 1, 1).SetTarget(target);
  Step(1);
  EXPECT_EQ(p.completions, 1);
}

TEST_F(TweenEngineTest, InterpolatesEveryValueType) {
  // The getters read the same variables the setters write, so interpolation has to start from the
  // values sampled once at the beginning.
  Color color{0, 0, 0, 0};
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  tweens.To([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return v2; }, [&](Vector2 v) { v2 = v; }, Vector2{4, -2}, 1).SetEase(Ease::Linear);
  tweens.To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3{3, 5, -1}, 1).SetEase(Ease::Linear);
  Step(0.5f);
  EXPECT_FLOAT_EQ(color.r, 0.5f);
  EXPECT_FLOAT_EQ(color.g, 0.25f);
  EXPECT_FLOAT_EQ(color.b, 0.125f);
  EXPECT_FLOAT_EQ(color.a, 0.5f);
  EXPECT_FLOAT_EQ(v2.x, 2);
  EXPECT_FLOAT_EQ(v2.y, -1);
  // Half of the way from (1, 1, 1) to (3, 5, -1) is (2, 3, 0).
  EXPECT_FLOAT_EQ(v3.x, 2);
  EXPECT_FLOAT_EQ(v3.y, 3);
  EXPECT_FLOAT_EQ(v3.z, 0);
  // The end values must match exactly in each component, not just closely.
  Step(0.5f);
  EXPECT_EQ(color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(v2, (Vector2{4, -2}));
  EXPECT_EQ(v3, (Vector3{3, 5, -1}));
}

TEST_F(TweenEngineTest, RotationTakesTheShortestWay) {
  struct Case {
    float fromZ, toZ;
    float expectedQuarter, expectedHalf;  // degrees about z
  };
  // From 350 to 10 the short way is 20 degrees forward through 0: a quarter is 355 and half is 0.
  // Interpolating the plain angles would instead give 265 and 180.
  const Case cases[] = {{350, 10, 355, 0}, {10, 350, 5, 0}, {170, 190, 175, 180}, {0, 90, 22.5f, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromZ) + " -> " + std::to_string(c.toZ));
    TweenEngine engine;
    Quaternion rot = Quaternion::Euler(0, 0, c.fromZ);
    const Quaternion end = Quaternion::Euler(0, 0, c.toZ);
    engine.To([&] { return rot; }, [&](Quaternion q) { rot = q; }, end, 1).SetEase(Ease::Linear);
    engine.Update(0.25f, 0.25f);
    EXPECT_LT(Quaternion::Angle(rot, Quaternion::Euler(0, 0, c.expectedQuarter)), 0.05f);
    engine.Update(0.25f, 0.25f);
    EXPECT_LT(Quaternion::Angle(rot, Quaternion::Euler(0, 0, c.expectedHalf)), 0.05f);
    // Checks the measurement as well: the opposite orientation has to come out about 180 degrees
    // away, so a small angle above really means a match.
    EXPECT_GT(Quaternion::Angle(rot, Quaternion::Euler(0, 0, c.expectedHalf + 180)), 179.9f);
    engine.Update(0.5f, 0.5f);
    EXPECT_EQ(rot, end);
  }
}

TEST_F(TweenEngineTest, RotationToTheSameOrientationWrittenNegatedDoesNotTurn) {
  Quaternion rot = Quaternion::Identity();
  // A quaternion and its negation describe the same rotation, but their dot product is -1.
  // Blending the components without flipping one sign would pass through zero instead of standing
  // still.
  tweens.To([&] { return rot; }, [&](Quaternion q) { rot = q; }, Quaternion{0, 0, 0, -1}, 1).SetEase(Ease::Linear);
  // Stops at 0.8 s, before the end, so each check sees an interpolated value.
  for (int i = 0; i < 4; ++i) {
    Step(0.2f);
    EXPECT_LT(Quaternion::Angle(rot, Quaternion::Identity()), 0.05f);
  }
}

TEST_F(TweenEngineTest, EmptyGetterStartsAtTheEndAndEmptySetterIsATimer) {
  Probe p;
  p.value = 3;
  // Without a getter the start is taken to be the end value, so 8 is written from the first update
  // on and the 3 in the probe plays no part.
  tweens.To(nullptr, p.Setter(), 8, 1).SetEase(Ease::Linear);
  bool done = false;
  // With no setter there is nothing to write, but the time still runs and the completion callback
  // fires after one second.
  tweens.To(std::function<float()>(p.Getter()), std::function<void(float)>(), 1, 1).OnComplete([&] { done = true; });
  Step(0.5f);
  EXPECT_EQ(p.value, 8.0f);
  EXPECT_FALSE(done);
  Step(0.5f);
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace engine
