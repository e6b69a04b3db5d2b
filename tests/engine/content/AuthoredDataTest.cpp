// What authored data may say and how the loader answers when it says it wrong: dynamic
// bindings, JSON pointers in errors, duplicate ids, integer ranges, declared limits on
// counts, and a registry that refuses a type whose base it does not know.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/CallbackList.h"
#include "engine/reflect/Registry.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component with a field or method for each kind of data the loader is tested on: a plain int, a
// 16-bit integer, two ints with declared limits, a list that passes a float and a list that passes
// nothing. The methods only record their calls, so a test can invoke a list and then compare what
// arrived.
class Gauge : public Component {
 public:
  static void Register(Registry& r) {
    // These strings are the names used in the JSON and quoted in the error messages, so renaming
    // one means changing the expected texts below. Both ends of a limit are allowed values: pool
    // takes 16 and refuses 17, track takes 0 to 7.
    r.Add<Gauge, Component>("test::Gauge")
        .Field("count", &Gauge::count)
        .Field("small", &Gauge::small)
        .Field("pool", &Gauge::pool, AtMost(16))
        .Field("track", &Gauge::track, Between(0, 7))
        .Field("onLevel", &Gauge::onLevel)
        .Field("onTap", &Gauge::onTap)
        .Method("SetLevel", &Gauge::SetLevel)
        .Method("SetCount", &Gauge::SetCount)
        .Method("Poke", &Gauge::Poke);
  }
  int count = 0;
  // Narrower than int on purpose: 40000 would fit an int but not this field, so it shows that the
  // range comes from the member's own type.
  int16_t small = 0;
  int pool = 3;
  int track = 0;
  CallbackList<float> onLevel;
  CallbackList<> onTap;
  // Filled in call order, which lets a test check the order of the bindings as well as their
  // values.
  std::vector<float> levels;
  std::vector<int> counts;
  int pokes = 0;
  void SetLevel(float v) { levels.push_back(v); }
  void SetCount(int v) { counts.push_back(v); }
  void Poke() { ++pokes; }
};

class AuthoredDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // SetUp runs before each test but the registry is shared by them all, so the type is
    // registered through Once under its own key.
    Registry::Get().Once("test.gauge", [](Registry& r) { Gauge::Register(r); });
    std::string pattern = (fs::temp_directory_path() / "rs-authored-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, and root may be
    // taken from pattern only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    // With an error code remove_all reports a failure there instead of throwing, so a failed
    // cleanup does not fail the test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // A scene of one object "g" with a Gauge whose fields are `fields`.
  std::vector<ContentError> Load(HeadlessWorld& world, const std::string& fields,
                                 const std::string& extraObjects = "") {
    fs::create_directories(root / "Scenes");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the scene is loaded. Each call overwrites the same file. extraObjects goes straight
    // after the first object's closing brace and must therefore begin with a comma.
    std::ofstream(root / "Scenes/S.json")
        << R"({"objects": [{"id": "g", "components": [{"type": "test::Gauge", "fields": )" << fields << "}]}"
        << extraObjects << "]}";
    // An empty result stands for a scene that loaded.
    if (world.LoadSceneNow("Scenes/S.json")) return {};
    return world.Get<ContentLoader>().lastErrors();
  }
  // Null when the scene was refused and "g" was never built; tests that expect success check the
  // errors before they use the result.
  Gauge* TheGauge(World& world) {
    GameObject* g = world.FindByPath("g");
    return g ? g->GetComponent<Gauge>() : nullptr;
  }
  fs::path root;
};

// One Invoke(0.75f) runs the four bindings in the order written: the dynamic one passes on 0.75,
// the next two their own 0.25 and 2, and Poke is called without the value. A false "dynamic" with
// an "arg" acts like "arg" alone, and the integer 2 is accepted for a float.
TEST_F(AuthoredDataTest, ADynamicBindingPassesTheValueTheListIsInvokedWith) {
  HeadlessWorld world(root);
  auto errors = Load(world, R"({"onLevel": [
      {"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel", "dynamic": true},
      {"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel", "arg": 0.25},
      {"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel", "dynamic": false, "arg": 2},
      {"target": {"component": ["g", "test::Gauge"]}, "method": "Poke"}]})");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  Gauge* g = TheGauge(world);
  g->onLevel.Invoke(0.75f);
  EXPECT_EQ(g->levels, (std::vector<float>{0.75f, 0.25f, 2.0f}));
  EXPECT_EQ(g->pokes, 1);
}

TEST_F(AuthoredDataTest, ADynamicBindingMustTakeWhatTheListPasses) {
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {
      {R"({"onLevel": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetCount", "dynamic": true}]})",
       "method \"SetCount\" takes int; this list passes float"},
      {R"({"onLevel": [{"target": {"component": ["g", "test::Gauge"]}, "method": "Poke", "dynamic": true}]})",
       "method \"Poke\" takes none; this list passes float"},
      {R"({"onTap": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel", "dynamic": true}]})",
       "method \"SetLevel\" takes float; this list passes none"},
      {R"({"onLevel": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel", "dynamic": "yes"}]})",
       "\"dynamic\" must be a bool"},
      {R"({"onLevel": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetLevel"}]})",
       "method \"SetLevel\" takes float; give \"arg\" or \"dynamic\": true"},
  };
  for (const Case& c : cases) {
    HeadlessWorld world(root);
    auto errors = Load(world, c.fields);
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    // The list's name is picked by searching the case's text for "onTap". All five errors point at
    // the binding's "method", even the one about a wrongly typed "dynamic".
    EXPECT_EQ(errors[0].pointer, std::string("/objects/0/components/0/fields/") +
                                     (std::string(c.fields).find("onTap") != std::string::npos ? "onTap" : "onLevel") +
                                     "/0/method");
    EXPECT_EQ(errors[0].message, c.message);
  }
}

// In a JSON pointer "~" is written "~0" and "/" is written "~1". The tilde has to be replaced
// first: the other way round "a/b" would become "a~1b" and then "a~01b". The key "~1" gives "~01",
// while the message quotes the key unescaped.
TEST_F(AuthoredDataTest, PointersEscapeSlashAndTildeInKeys) {
  HeadlessWorld world(root);
  auto errors = Load(world, R"({"a/b": 1, "c~d": 2, "~1": 3})");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].pointer, "/objects/0/components/0/fields/a~1b");
  EXPECT_EQ(errors[1].pointer, "/objects/0/components/0/fields/c~0d");
  EXPECT_EQ(errors[2].pointer, "/objects/0/components/0/fields/~01");
  EXPECT_EQ(errors[0].message, "unknown field \"a/b\" on test::Gauge");
}

// The ids are g, h, g at indexes 0, 1, 2, so the error names index 2. A different "name" does not
// make the id unique, and the valid object "h" is not built either.
TEST_F(AuthoredDataTest, ADuplicateObjectIdIsReportedAtTheSecondAndBuildsNothing) {
  HeadlessWorld world(root);
  auto errors = Load(world, "{}", R"(, {"id": "h"}, {"id": "g", "name": "Again"})");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].ToString(), "Scenes/S.json: /objects/2/id: duplicate object id \"g\"");
  EXPECT_EQ(world.FindByPath("g"), nullptr);
  EXPECT_EQ(world.FindByPath("h"), nullptr);
}

// The first two cases lie one step outside a 32-bit int, the third above the 16-bit maximum of
// 32767, the last is an argument for an int parameter. After them the extreme values themselves
// must load unchanged.
TEST_F(AuthoredDataTest, IntegersOutsideTheirTypeAreRefusedInFieldsAndArguments) {
  struct Case {
    const char* fields;
    const char* pointer;
  } cases[] = {
      {R"({"count": 2147483648})", "/objects/0/components/0/fields/count"},
      {R"({"count": -2147483649})", "/objects/0/components/0/fields/count"},
      {R"({"small": 40000})", "/objects/0/components/0/fields/small"},
      {R"({"onTap": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetCount", "arg": 3000000000}]})",
       "/objects/0/components/0/fields/onTap/0/arg"},
  };
  for (const Case& c : cases) {
    HeadlessWorld world(root);
    auto errors = Load(world, c.fields);
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    EXPECT_EQ(errors[0].pointer, c.pointer);
    EXPECT_EQ(errors[0].message, "integer out of range");
  }
  HeadlessWorld world(root);
  auto errors = Load(world, R"({"count": 2147483647, "small": -32768,
      "onTap": [{"target": {"component": ["g", "test::Gauge"]}, "method": "SetCount", "arg": -2147483648}]})");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  Gauge* g = TheGauge(world);
  EXPECT_EQ(g->count, 2147483647);
  EXPECT_EQ(g->small, -32768);
  g->onTap.Invoke();
  EXPECT_EQ(g->counts, std::vector<int>{-2147483648});
}

TEST_F(AuthoredDataTest, ACountOutsideTheLimitItsTypeDeclaresIsRefusedWithThatLimit) {
  const FieldInfo* pool = Registry::Get().Find("test::Gauge")->FindField("pool");
  // Stops the test before the limit is dereferenced below if the field or its limit is not there.
  ASSERT_TRUE(pool && pool->limit());
  EXPECT_EQ(pool->limit()->max, 16);
  struct Case {
    const char* fields;
    const char* field;
    const char* message;
  } cases[] = {
      {R"({"pool": 17})", "pool", "17 exceeds the limit of 16"},
      {R"({"pool": 2147483647})", "pool", "2147483647 exceeds the limit of 16"},
      {R"({"track": -1})", "track", "-1 is below the lower limit of 0"},
      {R"({"track": 8})", "track", "8 exceeds the limit of 7"},
  };
  for (const Case& c : cases) {
    HeadlessWorld world(root);
    auto errors = Load(world, c.fields);
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    EXPECT_EQ(errors[0].pointer, std::string("/objects/0/components/0/fields/") + c.field);
    EXPECT_EQ(errors[0].message, c.message);
    EXPECT_EQ(TheGauge(world), nullptr) << "a file with errors builds nothing";
  }
  HeadlessWorld world(root);
  auto errors = Load(world, R"({"pool": 16, "track": 7})");
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  EXPECT_EQ(TheGauge(world)->pool, 16);
  EXPECT_EQ(TheGauge(world)->track, 7);
}

// Left out of the registry on purpose; Derived names it as its base to provoke the refusal.
class Unlisted : public Component {};
class Derived : public Unlisted {
 public:
  int x = 0;
};

TEST(RegistryBases, ATypeWhoseBaseIsNotRegisteredIsRefused) {
  // This test has no fixture, so it registers the engine's types itself.
  RegisterEngineTypes();
  try {
    Registry::Get().Add<Derived, Unlisted>("test::Derived").Field("x", &Derived::x);
    // Reached only if the line above did not throw, which is the failure this test looks for.
    FAIL() << "registered";
  } catch (const std::logic_error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("\"test::Derived\""), std::string::npos) << what;
    EXPECT_NE(what.find("Unlisted"), std::string::npos) << what;
  }
  // Looked up by name and by C++ type, since a refused type must leave no entry behind under
  // either.
  EXPECT_EQ(Registry::Get().Find("test::Derived"), nullptr);
  EXPECT_EQ(Registry::Get().Find<Derived>(), nullptr);
}

}  // namespace
