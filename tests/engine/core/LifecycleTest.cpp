/*
 * Pins down the order in which World calls component hooks as objects are created, activated,
 * stepped, cloned and destroyed. Probe appends "tag.Hook" to a shared trace and can run a callback
 * inside a hook, so a test can change the world in the middle of a walk. Most tests build their
 * probes, clear the trace to drop the creation entries, act, and compare the whole trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"

using namespace engine;

namespace {

// Points at the running test's trace, and is null between tests. Probes log through it, since the
// world creates them without knowing the fixture.
std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
 public:
  // The tag and the reference are registered, the callbacks are not.
  static void Register(Registry& r) {
    r.Add<Probe, Component>("test::Probe").Field("tag", &Probe::tag).Field("other", &Probe::other);
  }
  std::string tag;
  Ref<GameObject> other;
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate;
  void Log(const char* what) {
    if (g_trace) g_trace->push_back(tag + "." + what);
  }
  void Awake() override {
    // Logged before the callback runs, so whatever the callback sets off appears after this entry.
    Log("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override {
    Log("OnEnable");
    if (onEnable) onEnable(*this);
  }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Registry::Get().Once("test.probe", [](Registry& r) { Probe::Register(r); });
    g_trace = &trace;
  }
  // The world is destroyed after TearDown, so hooks that run then find a null pointer and record
  // nothing.
  void TearDown() override { g_trace = nullptr; }
  Probe* Make(const std::string& tag, Transform* parent = nullptr, bool active = true) {
    GameObject* go = world.CreateGameObject(tag, parent);
    // Has to come before AddComponent, which would otherwise run Awake and OnEnable straight away.
    if (!active) go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->tag = tag;
    return p;
  }
  std::vector<std::string> trace;
  World world;
};

TEST_F(LifecycleTest, OrderOverFramesAndDestroy) {
  Probe* a = Make("a");
  // Awake and OnEnable at creation; tag is set after AddComponent, so the first two entries are untagged.
  trace.clear();
  world.Step();
  world.Step();
  world.Destroy(a->gameObject());
  EXPECT_TRUE(a->IsAlive()) << "destroy is deferred to the end of the frame";
  world.Step();
  // Three frames: Start comes in the first alone, and the object marked for destruction still gets
  // a full third frame before OnDisable and OnDestroy.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate",
                                             "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndStartsNextFrame) {
  Probe* a = Make("a", nullptr, false);
  a->tag = "a";
  trace.clear();
  world.Step();
  EXPECT_TRUE(trace.empty());
  a->gameObject()->SetActive(true);
  // Both hooks run inside SetActive, with no Step in between; Start waits for the next frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, CreatedDuringUpdateStartsNextFrame) {
  Probe* a = Make("a");
  a->tag = "a";
  Probe* b = nullptr;
  a->onUpdate = [&](Probe& self) {
    // Makes b once, though this callback runs in each frame.
    if (b) return;
    GameObject* go = self.world().CreateGameObject("b");
    b = go->AddComponent<Probe>();
    b->tag = "b";
  };
  world.Step();
  trace.clear();
  world.Step();
  // b was added in the frame before, after starting was over, so its Start comes here, ahead of
  // the updates.
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndDestroyGoesChildrenFirst) {
  Probe* p = Make("p");
  p->tag = "p";
  Probe* c = Make("c", p->transform());
  c->tag = "c";
  world.Step();
  trace.clear();
  p->gameObject()->SetActive(false);
  EXPECT_FALSE(c->gameObject()->activeInHierarchy());
  EXPECT_TRUE(c->gameObject()->activeSelf());
  EXPECT_EQ(trace, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  trace.clear();
  world.DestroyImmediate(p->gameObject());
  // No second OnDisable: both were already disabled when the parent was deactivated.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDestroy", "p.OnDestroy"}));
}

// Activation walks the children as they were when it reached their parent: one moved
// away by an earlier sibling's OnEnable is not touched through its old parent, one added
// meanwhile is activated by its own SetParent, and an activation nested inside keeps to
// its own children.
TEST_F(LifecycleTest, ActivationWalksTheChildrenAsTheyWereThroughChangesAndNestedActivations) {
  // All three children are active themselves but sit under an inactive parent, so none has run
  // Awake yet.
  Probe* p = Make("p", nullptr, false);
  Probe* a = Make("a", p->transform());
  Probe* b = Make("b", p->transform());
  Probe* c = Make("c", p->transform());
  // Stays inactive throughout, which is why b, once moved here, is missing from the trace.
  Probe* elsewhere = Make("elsewhere", nullptr, false);
  Probe* nested = Make("nested", nullptr, false);
  Make("nested-child", nested->transform());
  // Inactive in its own right, so it takes the SetActive in the callback to wake it under p.
  Probe* late = Make("late", nullptr, false);
  a->onEnable = [&](Probe&) {
    b->transform()->SetParent(elsewhere->transform());  // b leaves before its turn
    nested->gameObject()->SetActive(true);              // a refresh inside this one
    late->transform()->SetParent(p->transform());
    late->gameObject()->SetActive(true);
  };
  trace.clear();
  p->gameObject()->SetActive(true);
  // Everything from nested.Awake to late.OnEnable happens inside a's OnEnable; the outer walk then
  // goes on to c.
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "a.Awake", "a.OnEnable", "nested.Awake",
                                             "nested.OnEnable", "nested-child.Awake", "nested-child.OnEnable",
                                             "late.Awake", "late.OnEnable", "c.Awake", "c.OnEnable"}));
  EXPECT_FALSE(b->gameObject()->activeInHierarchy()) << "b moved under an inactive object";
  EXPECT_TRUE(c->gameObject()->activeInHierarchy());
}

TEST_F(LifecycleTest, DeadRefReadsAsNone) {
  Probe* a = Make("a");
  Ref<Probe> ref(a);
  Ref<GameObject> go(a->gameObject());
  world.Destroy(a->gameObject());
  EXPECT_TRUE(ref) << "still resolves until the end of the frame";
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(go);
  EXPECT_TRUE(ref == nullptr);
}

TEST_F(LifecycleTest, DisabledComponentDoesNotUpdateAndStartsWhenEnabled) {
  Probe* a = Make("a");
  a->tag = "a";
  a->SetEnabled(false);
  trace.clear();
  world.Step();
  EXPECT_TRUE(trace.empty());
  a->SetEnabled(true);
  world.Step();
  // No Awake here: it ran when the component was added, and enabling does not repeat it. Start had
  // been held back, as the component was disabled before its first frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InstantiateRemapsInternalReferencesAndKeepsOutsideOnes) {
  GameObject* outside = world.CreateGameObject("outside");
  Probe* root = Make("root");
  Probe* child = Make("child", root->transform());
  // One reference points inside the tree being cloned and the other outside it, so the first must
  // move to the copy and the second must not.
  root->other = Ref<GameObject>(child->gameObject());
  child->other = Ref<GameObject>(outside);
  trace.clear();
  GameObject* clone = world.Instantiate(root->gameObject());
  ASSERT_NE(clone, nullptr);
  auto* cloneRoot = clone->GetComponent<Probe>();
  auto* cloneChild = clone->transform()->GetChild(0)->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(cloneRoot->other.Get(), cloneChild->gameObject());
  EXPECT_EQ(cloneChild->other.Get(), outside);
  EXPECT_EQ(cloneRoot->tag, "root");
  // An active clone has run Awake and OnEnable before Instantiate returns.
  EXPECT_EQ(trace, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

}  // namespace
