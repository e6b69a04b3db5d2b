// Presets as level designers author them: fields, ease by number, and callback lists
// binding In_ZKAnimation_PlayNoCallback / KillAnimation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/TweenEngine.h"
#include "game/GameTypes.h"
#include "game/ZK_Animation/Presets/ZKTweenScale.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;
using ZK_Animation::ZKTweenScale;

namespace {

// Gives each test a temporary content folder named after it, so tests that write the same scene
// path do not disturb each other. The folder is removed afterwards.
class ZKAnimationAuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    root = std::filesystem::temp_directory_path() /
           ("zk_animation_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(root / "Scenes");
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and a
  // world can read it at once. The folder must already exist; SetUp creates only Scenes.
  void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
  std::filesystem::path Options() const { return root; }
  std::filesystem::path root;
};

// The callback list plays the preset at start, the preset waits 0.5 s and then scales the box from
// 1 to 3 over 1 s, and its finish list hides Flag. Killed starts hidden and only the kill list
// would show it, so it tells a normal finish from a kill.
TEST_F(ZKAnimationAuthoringTest, AuthoredListPlaysThePresetAndItsFinishListRuns) {
  Write("Scenes/Main.json", R"({
    "objects": [
      { "id": "box", "name": "Box", "transform": { "localScale": [1, 1, 1] },
        "components": [
          { "type": "ZK_Animation::ZKTweenScale", "fields": {
            "animDuration": 1, "delayed": 0.5, "ease": 1,
            "targetScale": { "object": "box" }, "valueScale": [3, 3, 3],
            "onFinishAnimationEvent": [ { "target": { "object": "flag" }, "method": "SetActive", "arg": false } ],
            "onKillAnimationEvent": [ { "target": { "object": "killed" }, "method": "SetActive", "arg": true } ] } },
          { "type": "ZK_GameEvent::InvokeCallbackList", "fields": {
            "_invokeStartMethod": true,
            "_response": [ { "target": { "component": ["box", "ZK_Animation::ZKTweenScale"] },
                             "method": "In_ZKAnimation_PlayNoCallback" } ] } } ] },
      { "id": "flag", "name": "Flag" },
      { "id": "killed", "name": "Killed", "active": false }
    ]
  })");
  HeadlessWorld world(Options());
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Main.json"));
  GameObject* box = world.FindByPath("Box");
  ASSERT_NE(box, nullptr);
  auto* scale = box->GetComponent<ZKTweenScale>();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->ease, Ease::Linear);
  EXPECT_EQ(scale->AnimDuration(), 1.0f);

  world.AdvanceSeconds(1.0);  // start pass, invocation, delay, then half the tween
  // After the 0.5 s delay half of the 1 s tween has run: 1 + (3 - 1) * 0.5 = 2. The scale changes
  // by about 0.03 a frame, so 0.1 allows for roughly three frames spent on starting up.
  EXPECT_NEAR(box->transform()->localScale().x, 2.0f, 0.1f);
  EXPECT_TRUE(world.FindByPath("Flag")->activeSelf());
  // Brings the total to 1.6 s, just past the end at 0.5 + 1 s.
  world.AdvanceSeconds(0.6);
  // Compared exactly, because the tween must land on its target and not merely near it.
  EXPECT_EQ(box->transform()->localScale(), (Vector3{3, 3, 3}));
  EXPECT_FALSE(world.FindByPath("Flag")->activeSelf());
  EXPECT_FALSE(world.FindByPath("Killed")->activeSelf());
}

// The preset starts by itself and shrinks the box to 0 over 1 s, while the callback list kills it
// after 0.3 s.
TEST_F(ZKAnimationAuthoringTest, KillAnimationIsBindableAndPlayStartIsAuthored) {
  Write("Scenes/Main.json", R"({
    "objects": [
      { "id": "box", "name": "Box",
        "components": [
          { "type": "ZK_Animation::ZKTweenScale", "fields": {
            "isPlayStart": true, "animDuration": 1,
            "targetScale": { "object": "box" }, "valueScale": [0, 0, 0],
            "onKillAnimationEvent": [ { "target": { "object": "killed" }, "method": "SetActive", "arg": true } ] } },
          { "type": "ZK_GameEvent::InvokeCallbackList", "fields": {
            "_invokeStartMethod": true, "_delayed": 0.3,
            "_response": [ { "target": { "component": ["box", "ZK_Animation::ZKTweenScale"] },
                             "method": "KillAnimation" } ] } } ] },
      { "id": "killed", "name": "Killed", "active": false }
    ]
  })");
  HeadlessWorld world(Options());
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Main.json"));
  // Late enough for the kill at 0.3 s, yet before the tween would have ended by itself.
  world.AdvanceSeconds(0.5);
  EXPECT_TRUE(world.FindByPath("Killed")->activeSelf());
  const Vector3 stopped = world.FindByPath("Box")->transform()->localScale();
  // A scale strictly between 0 and 1 shows that the kill neither jumped to the end nor went back
  // to the start.
  EXPECT_GT(stopped.x, 0.0f);
  EXPECT_LT(stopped.x, 1.0f);
  // Longer than the rest of the tween, so one that was still alive would have reached 0 by now.
  world.AdvanceSeconds(1);
  EXPECT_EQ(world.FindByPath("Box")->transform()->localScale(), stopped);
}

// Scenes name types, fields and methods as text, so a renamed or unregistered one breaks authored
// content without a compile error. This table pins those names.
TEST_F(ZKAnimationAuthoringTest, EveryPresetIsRegisteredWithItsFields) {
  struct Case {
    const char* type;
    std::vector<const char*> fields;
  };
  // These must be found through every concrete preset type, wherever in its class hierarchy they
  // are declared.
  const std::vector<const char*> common = {
      "isPlayStart",          "animDuration", "delayed", "onStartAnimationEvent", "onFinishAnimationEvent",
      "onKillAnimationEvent", "ease"};
  const Case cases[] = {
      {"ZK_Animation::ZKTweenCanvasGroup", {"prevCanvasInteractable", "alphaValue", "target"}},
      {"ZK_Animation::ZKTweenGraphicColor", {"_followColorGraphic", "graphic", "colorValue"}},
      {"ZK_Animation::ZKTweenMoveAnchoredPosition", {"rectMove", "targetPoint"}},
      {"ZK_Animation::ZKTweenMoveToTarget", {"move", "target", "killZ"}},
      {"ZK_Animation::ZKTweenRotation", {"targetRotation", "rotationValue"}},
      {"ZK_Animation::ZKTweenScale", {"targetScale", "valueScale"}},
      {"ZK_Animation::ZKTweenSpriteRendererColor", {"_followColorGraphic", "_spriteRenderer", "_colorValue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const TypeInfo* info = Registry::Get().Find(std::string(c.type));
    // A missing type ends the whole test here, because the checks below would read through a null
    // pointer.
    ASSERT_NE(info, nullptr);
    // An abstract type could not be created from a scene.
    EXPECT_FALSE(info->IsAbstract());
    for (const char* f : common) EXPECT_NE(info->FindField(f), nullptr) << f;
    for (const char* f : c.fields) EXPECT_NE(info->FindField(f), nullptr) << f;
    EXPECT_EQ(info->FindField("dataAnimation"), nullptr) << "attached at run time only";
    // The two methods that the scenes in the tests above bind by name.
    EXPECT_NE(info->FindMethod("In_ZKAnimation_PlayNoCallback"), nullptr);
    EXPECT_NE(info->FindMethod("KillAnimation"), nullptr);
  }
}

TEST_F(ZKAnimationAuthoringTest, EaseIsAuthoredByNumberOrByNameAndUnknownOnesAreReported) {
  // The ease text is pasted into the JSON as it is, so the quotes inside a table entry decide
  // whether it is read as a name or a number.
  auto scene = [](const char* ease) {
    return std::string(R"({ "objects": [ { "id": "box", "components": [
      { "type": "ZK_Animation::ZKTweenScale", "fields": { "targetScale": { "object": "box" }, "ease": )") +
           ease + "} } ] } ] }";
  };
  struct Case {
    const char* ease;
    bool loads;
    // Unset is accepted by name, but -1 and 36 are rejected as numbers. For rows that must not
    // load, the expected ease is not looked at.
    Ease want;
  } cases[] = {{"27", true, Ease::OutBack}, {"\"OutBack\"", true, Ease::OutBack}, {"\"Unset\"", true, Ease::Unset},
               {"36", false, Ease::Unset},  {"-1", false, Ease::Unset},           {"\"Wobbly\"", false, Ease::Unset}};
  for (auto& c : cases) {
    Write("Scenes/Ease.json", scene(c.ease));
    // A new world for each row, so the errors read below come from this row alone.
    HeadlessWorld world(Options());
    ASSERT_EQ(world.LoadSceneNow("Scenes/Ease.json"), c.loads) << c.ease;
    if (c.loads) {
      // The object has an id but no name, and is found by that id.
      EXPECT_EQ(world.FindByPath("box")->GetComponent<ZKTweenScale>()->ease, c.want) << c.ease;
    } else {
      // The error must point at the exact field by its path in the JSON. If no error was recorded,
      // at(0) throws and the test fails.
      EXPECT_EQ(world.Get<engine::ContentLoader>().lastErrors().at(0).pointer, "/objects/0/components/0/fields/ease")
          << c.ease;
    }
  }
}

}  // namespace
