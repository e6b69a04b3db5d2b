/*
 * Loads scenes, templates and assets from JSON trees on disk and checks both what a good tree
 * builds and what a broken one reports. The fixture registers two reflected types whose fields and
 * methods the files name as strings, so a test can read back values that went from JSON through
 * the registry into live objects. Each test builds its own world on the "good" or "broken" tree
 * and asks that world, or the ContentLoader it holds, for paths relative to the tree. A load that
 * fails gives null or false, and the tests then read the details from lastErrors() or the log.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/CallbackList.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

class Counter : public Asset {
 public:
  static void Register(Registry& r) {
    r.Add<Counter, Asset>("test::Counter").Field("start", &Counter::start).Method("Add", &Counter::Add);
  }
  int start = 0;
  // Tells the hook order apart: -1 means OnEnable never ran, 0 that it ran before start was
  // filled, and the 3 the tests expect that the fields came first.
  int value = -1;
  int enables = 0;
  void OnEnable() override {
    value = start;  // reset on load, as value assets do
    ++enables;
  }
  // Changes value but not start, so the next OnEnable wipes out whatever was added.
  void Add(int n) { value += n; }
};

class Widget : public Component {
 public:
  static void Register(Registry& r) {
    r.Add<Widget, Component>("test::Widget")
        .Field("label", &Widget::label)
        .Field("scale", &Widget::scale)
        .Field("tint", &Widget::tint)
        .Field("counter", &Widget::counter)
        .Field("buddy", &Widget::buddy)
        .Field("prefab", &Widget::prefab)
        .Field("onTap", &Widget::onTap);
  }
  std::string label;
  float scale = 1;
  Color tint;
  // This field and the two after it cover three kinds of reference: to a shared asset, to a
  // component in the same tree, and to a template that has to be instantiated before use.
  Ref<Counter> counter;
  Ref<Widget> buddy;
  Ref<GameObject> prefab;
  CallbackList<> onTap;
};

class ContentLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // SetUp runs before each test while the registry is shared through Get(), so the types go in
    // through Once under a key instead of being added again per test.
    Registry::Get().Once("test.loader", [](Registry& r) {
      Counter::Register(r);
      Widget::Register(r);
    });
  }
  // The directory macro is wrapped in std::string first, since + cannot join two plain character
  // pointers.
  static std::filesystem::path At(const char* sub) { return std::string(RS_FIXTURES_DIR) + "/loader/" + sub; }
};

TEST_F(ContentLoaderTest, LoadsSceneTemplateAndAssetWithReferences) {
  HeadlessWorld world(At("good"));
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Main.json"));
  GameObject* root = world.FindByPath("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->transform()->localPosition(), (Vector3{1, 2, 0}));
  EXPECT_NEAR(root->transform()->localEulerAngles().z, 90, 1e-3);
  EXPECT_FALSE(world.FindByPath("Root/Hidden")->activeSelf());

  auto* w = root->GetComponent<Widget>();
  ASSERT_TRUE(w->prefab);
  EXPECT_TRUE(w->prefab->isTemplate());

  // The checks from here on use a copy, because the field itself holds the template. A buddy still
  // pointing into the template would pass a null check, so the parent is compared with the panel's
  // own transform.
  GameObject* panel = world.Instantiate(w->prefab.Get());
  auto* pw = panel->GetComponent<Widget>();
  EXPECT_EQ(pw->label, "hello");
  EXPECT_FLOAT_EQ(pw->scale, 1.5f);
  EXPECT_EQ(pw->tint, (Color{1, 0, 0, 1}));
  ASSERT_TRUE(pw->buddy);
  EXPECT_EQ(pw->buddy->gameObject()->transform()->parent(), panel->transform()) << "remapped into the clone";
  EXPECT_EQ(pw->counter->value, 3) << "asset reset on load";
  EXPECT_EQ(pw->counter->enables, 1);
  EXPECT_EQ(dynamic_cast<RectTransform*>(panel->transform())->sizeDelta(), (Vector2{300, 200}));

  // Runs the calls bound in the file. The buddy's object is switched off and the counter goes from
  // 3 to 5, so the bound Add calls come to 2.
  pw->onTap.Invoke();
  EXPECT_FALSE(pw->buddy->gameObject()->activeSelf());
  EXPECT_EQ(pw->counter->value, 5);
  // The same asset path is the same object for every reference.
  EXPECT_EQ(world.LoadAsset<Counter>("Assets/Counter.json"), pw->counter.Get());
}

TEST_F(ContentLoaderTest, TheWorldLoadsTemplatesThroughItsSource) {
  HeadlessWorld world(At("good"));
  // Counted before the HasTemplate calls, so an equal count afterwards shows that asking, even for
  // a missing or refused path, logs nothing.
  const size_t logged = world.log().lines().size();
  // The short name and the full file path mean the same template. LoadTemplate further down
  // returns one pointer for both.
  EXPECT_TRUE(world.HasTemplate("Prefab/Panel"));
  EXPECT_TRUE(world.HasTemplate("Resources/Prefab/Panel.json"));
  // Absent is a quiet no; a path that may not be used is there, to be refused when loaded.
  EXPECT_FALSE(world.HasTemplate("Prefab/Missing"));
  EXPECT_TRUE(world.HasTemplate("../Prefab/Panel"));
  EXPECT_EQ(world.log().lines().size(), logged);

  GameObject* panel = world.LoadTemplate("Prefab/Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isTemplate());
  EXPECT_EQ(world.LoadTemplate("Resources/Prefab/Panel.json"), panel) << "built once";
  EXPECT_EQ(world.LoadTemplate("Prefab/Missing"), nullptr);
  EXPECT_GT(world.log().lines().size(), logged) << "a template that cannot load is reported";

  // A plain World has no content root behind it. HasTemplate answers no, and LoadTemplate returns
  // null and leaves the reason as the last log line.
  World bare;
  EXPECT_FALSE(bare.HasTemplate("Prefab/Panel"));
  EXPECT_EQ(bare.LoadTemplate("Prefab/Panel"), nullptr);
  ASSERT_FALSE(bare.log().lines().empty());
  EXPECT_NE(bare.log().lines().back().text.find("no scene source"), std::string::npos);
}

TEST_F(ContentLoaderTest, AssetResetsWhenLoadedByAFreshWorld) {
  {
    HeadlessWorld world(At("good"));
    auto* c = world.LoadAsset<Counter>("Assets/Counter.json");
    // Changes the loaded object in memory: 3 + 10 = 13. The inner block then destroys this world,
    // so the 3 read through the second world shows that the change was neither written to the file
    // nor carried over.
    c->Add(10);
    EXPECT_EQ(c->value, 13);
  }
  HeadlessWorld again(At("good"));
  EXPECT_EQ(again.LoadAsset<Counter>("Assets/Counter.json")->value, 3);
}

TEST_F(ContentLoaderTest, BrokenSceneReportsEveryErrorAndBuildsNothing) {
  HeadlessWorld world(At("broken"));
  // A witness from before the load: it must outlive a scene load that fails.
  GameObject* before = world.CreateGameObject("before");
  EXPECT_FALSE(world.LoadSceneNow("Scenes/Bad.json"));
  EXPECT_TRUE(before->IsAlive()) << "a failed load leaves the running scene alone";
  EXPECT_EQ(world.FindByPath("a"), nullptr);

  std::vector<std::string> got;
  for (auto& e : world.Get<engine::ContentLoader>().lastErrors()) got.push_back(e.ToString());
  // One bad reference can give two entries. The refused "../outside.json" is reported under its
  // own path and again at the counter field that asked for it.
  const std::vector<std::string> want = {
      "Scenes/Bad.json: /objects/0/components/0/type: unknown type \"NoSuchType\"",
      "Scenes/Bad.json: /objects/0/components/1/fields/buddy: no object with id \"ghost\" in this file",
      "../outside.json: /: path \"../outside.json\" refused: \"..\" would leave the content root",
      "Scenes/Bad.json: /objects/0/components/1/fields/counter: cannot load \"../outside.json\"",
      "Scenes/Bad.json: /objects/0/components/1/fields/onTap/0/method: unknown method \"Fly\" on GameObject",
      "Scenes/Bad.json: /objects/0/components/1/fields/onTap/1/arg: method \"SetActive\" takes bool, found an integer",
      "Scenes/Bad.json: /objects/0/components/1/fields/scale: expected a number, found a bool",
  };
  // Order does not matter here: each expected text is searched for. Since the seven texts differ,
  // the equal size afterwards rules out any extra error.
  for (auto& w : want) EXPECT_NE(std::find(got.begin(), got.end(), w), got.end()) << "missing: " << w;
  EXPECT_EQ(got.size(), want.size());
}

TEST_F(ContentLoaderTest, BrokenAssetAndMalformedJsonAreReported) {
  HeadlessWorld world(At("broken"));
  EXPECT_EQ(world.LoadAsset<Counter>("Assets/Counter.json"), nullptr);
  auto& errs = world.Get<engine::ContentLoader>().lastErrors();
  // Fatal on purpose, because the next lines index entries 0 and 1.
  ASSERT_EQ(errs.size(), 2u);
  std::vector<std::string> pointers = {errs[0].pointer, errs[1].pointer};
  // Sorted so the test does not depend on the order in which the two fields are checked.
  std::sort(pointers.begin(), pointers.end());
  EXPECT_EQ(pointers, (std::vector<std::string>{"/fields/nope", "/fields/start"}));
  EXPECT_FALSE(world.LoadSceneNow("Scenes/Malformed.json"));
  // The first entry now belongs to the scene, not to the two asset errors above, so the list had
  // started over with this load.
  EXPECT_NE(world.Get<engine::ContentLoader>().lastErrors().at(0).message.find("malformed JSON"), std::string::npos);
  EXPECT_FALSE(world.LoadSceneNow("/etc/passwd"));
  EXPECT_NE(world.Get<engine::ContentLoader>().lastErrors().at(0).message.find("absolute path"), std::string::npos);
}

TEST_F(ContentLoaderTest, SceneChangeKeepsObjectsMarkedToSurvive) {
  HeadlessWorld world(At("good"));
  GameObject* keep = world.CreateGameObject("keep");
  world.DontDestroyOnLoad(keep);
  // Refs, not raw pointers, because they turn false when their object is destroyed. A raw pointer
  // to "drop" could not be tested after the scene change.
  Ref<GameObject> k(keep), d(world.CreateGameObject("drop"));
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Main.json"));
  EXPECT_TRUE(k);
  EXPECT_FALSE(d);
  EXPECT_NE(world.FindByPath("keep"), nullptr);
  EXPECT_NE(world.FindByPath("Root"), nullptr);
}

TEST_F(ContentLoaderTest, AsyncLoadReportsProgressThenCompletes) {
  HeadlessWorld world(At("good"));
  auto op = world.LoadSceneAsync("Scenes/Main.json", LoadSceneMode::Additive);
  int completions = 0;
  // The counter is captured by reference and must be 1 at the end, so a completion reported twice
  // fails as surely as one never reported.
  op->OnCompleted([&](SceneLoadOperation& o) {
    ++completions;
    EXPECT_TRUE(o.succeeded());
  });
  // Below any real progress, so a first reading of 0 passes.
  float last = -1;
  // The load advances as the world is stepped. Progress may stand still between steps but must not
  // fall back, and the loop ends only when the operation says it is done.
  while (!op->isDone()) {
    world.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_NE(world.FindByPath("Root"), nullptr);
}

TEST_F(ContentLoaderTest, CheckAllWalksEveryFile) {
  HeadlessWorld good(At("good"));
  ContentErrors none;
  good.Get<engine::ContentLoader>().CheckAll(none);
  // The message after << is evaluated only when the expectation fails, so front() is reached only
  // with at least one error in the list.
  EXPECT_TRUE(none.empty()) << none.front().ToString();
  HeadlessWorld broken(At("broken"));
  ContentErrors errors;
  broken.Get<engine::ContentLoader>().CheckAll(errors);
  // A lower bound: the seven errors of Bad.json and the two of Counter.json in the tests above
  // already make nine, and the same tree also holds Malformed.json.
  EXPECT_GE(errors.size(), 9u);
}

}  // namespace
