/*
 * Checks that HooksOf works out at compile time which update hooks a component type overrides, and
 * that World::Step runs those hooks however the component was made. The static_asserts cover the
 * first part; the test makes components by AddComponent, by the registry and by cloning, then
 * counts their calls.
 */
#include <gtest/gtest.h>

#include "engine/EngineModules.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {

class Updates : public Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};
class UpdatesAndLate : public Updates {
 public:
  int late = 0;
  void LateUpdate() override { ++late; }
};
class Hidden : public Component {
 public:
  int updates = 0;

 private:
  void Update() override { ++updates; }  // private overrides count too
};
class Quiet : public Component {};

static_assert(HooksOf<Component>() == 0);
static_assert(HooksOf<Transform>() == 0);
static_assert(HooksOf<RectTransform>() == 0);
static_assert(HooksOf<Quiet>() == 0);
static_assert(HooksOf<Updates>() == kHookUpdate);
// Update is overridden in the base class and LateUpdate here, so inherited overrides count as
// well.
static_assert(HooksOf<UpdatesAndLate>() == (kHookUpdate | kHookLateUpdate));
static_assert(HooksOf<Hidden>() == kHookUpdate);

TEST(ComponentHooksTest, EveryWayOfMakingAComponentStillRunsItsHooks) {
  RegisterEngineTypes();
  Registry::Get().Once("test.hooks", [](Registry& r) { r.Add<UpdatesAndLate, Component>("test::UpdatesAndLate"); });
  World world;
  GameObject* go = world.CreateGameObject("a");
  auto* added = go->AddComponent<UpdatesAndLate>();
  auto* hidden = go->AddComponent<Hidden>();
  go->AddComponent<Quiet>();
  auto made = Registry::Get().Find<UpdatesAndLate>()->Create();
  // release() gives up ownership and the new unique_ptr takes it at once, now typed as Component,
  // before it is handed to the object.
  auto* built = static_cast<UpdatesAndLate*>(world.CreateGameObject("b")->AddComponentOwned(
      std::unique_ptr<Component>(static_cast<Component*>(made.release()))));
  GameObject* clone = world.Instantiate(go);
  world.Step();
  world.Step();
  auto* cloned = clone->GetComponent<UpdatesAndLate>();
  ASSERT_NE(cloned, nullptr);
  for (UpdatesAndLate* c : {added, built, cloned}) {
    EXPECT_EQ(c->updates, 2);
    EXPECT_EQ(c->late, 2);
  }
  EXPECT_EQ(hidden->updates, 2);
  // From here added and hidden are gone with their object and must not be read; cloned sits on
  // another object.
  world.DestroyImmediate(go);
  world.Step();
  EXPECT_EQ(cloned->updates, 3) << "a destroyed neighbour leaves the others visited";
}

}  // namespace
