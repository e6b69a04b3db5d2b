// Tweens that move values in place, and tweens that change group (ease, time mode) while
// they move.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/tween/TweenEngine.h"

namespace engine {
namespace {

TEST(TweenGroupsTest, InPlaceTweensMoveEveryKindAndEndExactly) {
  TweenEngine tweens;
  float f = 1;
  Vector2 v2{0, 0};
  Vector3 v3{1, 1, 1};
  Color c{0, 0, 0, 0};
  Quaternion q = Quaternion::Euler(0, 0, 0);
  const Quaternion qEnd = Quaternion::Euler(0, 0, 90);
  int completions = 0;
  auto count = [&] { ++completions; };
  tweens.To(&f, 3.0f, 1).SetEase(Ease::Linear).OnComplete(count);
  tweens.To(&v2, Vector2{4, -2}, 1).SetEase(Ease::Linear).OnComplete(count);
  tweens.To(&v3, Vector3{3, 5, -1}, 1).SetEase(Ease::InQuad).OnComplete(count);
  tweens.To(&c, Color{1, 0.5f, 0.25f, 1}, 1).SetEase(Ease::Linear).OnComplete(count);
  tweens.To(&q, qEnd, 1).SetEase(Ease::Linear).OnComplete(count);
  tweens.Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(f, 2);
  EXPECT_EQ(v2, (Vector2{2, -1}));
  EXPECT_FLOAT_EQ(v3.x, 1.5f);  // a quarter of the way at half time
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 0, 45)), 0.05f);
  tweens.Update(0.5f, 0.5f);
  // Compared exactly because the last step has to land on the given end value itself; start plus a
  // scaled difference could miss it by a rounding error.
  EXPECT_EQ(f, 3.0f);
  EXPECT_EQ(v2, (Vector2{4, -2}));
  EXPECT_EQ(v3, (Vector3{3, 5, -1}));
  EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(q, qEnd);
  EXPECT_EQ(completions, 5);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenGroupsTest, InPlaceStartIsReadWhenTheDelayEndsAndNullIsATimer) {
  TweenEngine tweens;
  float f = 0;
  bool done = false;
  tweens.To(&f, 10.0f, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  tweens.To(static_cast<float*>(nullptr), 1.0f, 0.75f).OnComplete([&] { done = true; });
  tweens.Update(0.25f, 0.25f);
  f = 4;  // moved by someone else during the delay
  tweens.Update(0.5f, 0.5f);
  // The updates add up to 0.75, which is 0.25 past the delay, so f is a quarter of the way from 4
  // to 10: 4 + 6 * 0.25 = 5.5. A start read when the tween was made would give 2.5.
  EXPECT_FLOAT_EQ(f, 5.5f);
  EXPECT_TRUE(done);
}

TEST(TweenGroupsTest, InPlaceTweenOfADeadTargetNeverWritesAgain) {
  TweenEngine tweens;
  float f = 0;
  auto target = std::make_shared<ObjectControl>();
  const TweenHandle h = tweens.To(&f, 1.0f, 1).SetEase(Ease::Linear).SetTarget(target);
  tweens.Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(f, 0.25f);
  // Only the flag changes. The test still holds the object, so the tween has to look at alive and
  // cannot rely on the pointer expiring.
  target->alive = false;
  // Lies outside the tween's 0 to 1 range, so any later write shows, even one made on passing the
  // full duration.
  f = -7;
  tweens.Update(0.25f, 0.25f);
  tweens.Update(1, 1);
  EXPECT_EQ(f, -7.0f);
  EXPECT_FALSE(tweens.IsActive(h));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(TweenGroupsTest, NewEaseOrTimeModeOfAMovingTweenKeepsItsTime) {
  for (bool fromInsideUpdate : {false, true}) {
    SCOPED_TRACE(fromInsideUpdate ? "from a setter" : "between updates");
    TweenEngine tweens;
    float f = 0;
    TweenHandle h;
    bool changed = false;
    // Takes h by reference because the setter that may call this is built before To returns the
    // handle.
    auto change = [&] {
      changed = true;
      tweens.SetEase(h, Ease::InQuad);
      tweens.SetUpdate(h, true);
    };
    h = tweens
            .To([&] { return f; },
                [&](float v) {
                  f = v;
                  if (fromInsideUpdate && !changed) change();
                },
                1, 1)
            .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(f, 0.5f);
    if (!fromInsideUpdate) change();
    tweens.Update(0, 0.25f);  // paused game: only an independent tween moves
    // The half second already played survives the switch: 0.5 + 0.25 = 0.75, and InQuad gives 0.75
    // * 0.75 = 0.5625. Still linear, it would read 0.75.
    EXPECT_FLOAT_EQ(f, 0.5625f);
    tweens.Update(0, 0.25f);
    EXPECT_EQ(f, 1.0f);
    EXPECT_FALSE(tweens.IsActive(h));
  }
}

TEST(TweenGroupsTest, KillingHalfOfManyLeavesTheOthersOnTheirOwnValues) {
  TweenEngine tweens;
  // Sized once and not grown afterwards, since the tweens write through pointers to the elements.
  std::vector<float> values(300, 0.0f);
  std::vector<TweenHandle> handles;
  for (size_t i = 0; i < values.size(); ++i)
    handles.push_back(tweens.To(&values[i], static_cast<float>(i), 1).SetEase(i % 3 ? Ease::Linear : Ease::OutQuad));
  tweens.Update(0.5f, 0.5f);
  for (size_t i = 0; i < values.size(); i += 2) tweens.Kill(handles[i]);
  tweens.Update(0.25f, 0.25f);
  for (size_t i = 0; i < values.size(); ++i) {
    // OutQuad is 1 - (1 - t)^2, so 0.75 at half time and 0.9375 at three quarters. For example, i
    // = 3 runs on to 3 * 0.9375 = 2.8125, while i = 4, linear and killed at half time, stays at 2.
    const float half = i % 3 ? 0.5f : 0.75f;
    const float expected =
        i % 2 == 0 ? half * static_cast<float>(i) : (i % 3 ? 0.75f : 0.9375f) * static_cast<float>(i);
    ASSERT_FLOAT_EQ(values[i], expected) << i;
  }
  tweens.Update(1, 1);
  EXPECT_EQ(values[299], 299.0f);
  EXPECT_EQ(values[298], 298.0f * 0.5f);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
