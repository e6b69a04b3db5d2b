// What the objects of a scene had scheduled ends with the scene when another replaces it:
// their routines, delayed invocations and the tweens that name them as target.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessWorld.h"

namespace engine {
namespace {

class SceneChangeProbe : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<SceneChangeProbe, Component>("test::SceneChangeProbe").Method("Ping", &SceneChangeProbe::Ping);
  }
  // Ping and Later raise the same counter, so a single zero at the end clears both of them.
  void Ping() { ++*hits; }
  Routine Later() {
    co_await WaitForSeconds{0.2f};
    ++*hits;
  }
  // Points at a local of the test, which can still be read after the component has gone with its
  // scene. It must be set before Ping or Later runs.
  int* hits = nullptr;
};

TEST(SceneChangeTest, WhatTheObjectsOfAReplacedSceneScheduledEndsWithThem) {
  audio_test::ScratchContent content;
  content.Write("Scenes/A.json", R"({"objects": [{"id": "a", "name": "A"}]})");
  content.Write("Scenes/B.json", R"({"objects": [{"id": "b", "name": "B"}]})");
  HeadlessWorld world(content.root());  // registers the engine's types
  Registry::Get().Once("test.scene-change", SceneChangeProbe::Register);
  ASSERT_TRUE(world.LoadSceneNow("Scenes/A.json"));
  int hits = 0;
  float tweened = 0;
  auto* probe = world.FindByPath("A")->AddComponent<SceneChangeProbe>();
  probe->hits = &hits;
  probe->StartRoutine(probe->Later());
  ASSERT_TRUE(world.Invoke(probe, "Ping", 0.2f));
  // The lambdas touch only locals of the test, so nothing but the target set on the next line ties
  // this tween to scene A.
  Tween tween = world.Get<TweenEngine>().To([&] { return tweened; }, [&](float v) { tweened = v; }, 1.0f, 0.5f);
  tween.SetTarget(Ref<GameObject>(probe->gameObject()).Control());
  world.Step();
  world.Step();
  // The value must have left 0 here, or a tween that never ran would pass the later check too.
  const float before = tweened;
  EXPECT_GT(before, 0);

  ASSERT_TRUE(world.LoadSceneNow("Scenes/B.json"));
  // One second outlasts both 0.2 s delays and the 0.5 s tween, so whatever was still scheduled
  // would show.
  world.AdvanceSeconds(1);
  EXPECT_EQ(hits, 0) << "neither the routine nor the invocation ran";
  EXPECT_EQ(tweened, before) << "the tween stopped where it was";
  EXPECT_FALSE(world.Get<TweenEngine>().IsActive(tween));
  EXPECT_NE(world.FindByPath("B"), nullptr);
}

}  // namespace
}  // namespace engine
