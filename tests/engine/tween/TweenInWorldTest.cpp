// Tweens on the world's frames: made by a component during a frame, a tween takes its
// whole duration of game time, whichever pass of the frame made it.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/tween/TweenEngine.h"
#include "tests/support/HeadlessWorld.h"

namespace engine {
namespace {

class Maker : public Component {
 public:
  std::function<void()> onStart, onUpdate, onLateUpdate;
  void Start() override {
    if (onStart) onStart();
  }
  void Update() override {
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void LateUpdate() override {
    if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
  }
};

TEST(TweenInWorldTest, ATweenMadeDuringAFrameTakesItsWholeDuration) {
  for (const char* pass : {"Start", "Update", "LateUpdate"}) {
    SCOPED_TRACE(pass);
    HeadlessWorld world;
    world.Step();
    double madeAt = -1, doneAt = -1;
    float value = 0;
    auto make = [&] {
      madeAt = world.time().timeD;
      world.Get<TweenEngine>().To(&value, 1.0f, 0.5f).OnComplete([&] { doneAt = world.time().timeD; });
    };
    auto* maker = world.CreateGameObject("Maker")->AddComponent<Maker>();
    if (pass[0] == 'S') maker->onStart = make;
    if (pass[0] == 'U') maker->onUpdate = make;
    if (pass[0] == 'L') maker->onLateUpdate = make;
    for (int i = 0; i < 60 && doneAt < 0; ++i) world.Step();
    ASSERT_GE(doneAt, 0);
    EXPECT_NEAR(doneAt - madeAt, 0.5, 1e-6) << "not a frame early";
  }
}

}  // namespace
}  // namespace engine
