// A posed skeleton's pixels, headless, drawn as a scene skeleton through the camera and
// as a UI skeleton on a canvas: the same picture from both.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Picture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonTypes.h"
#include "tests/engine/render/RenderTestWorld.h"

namespace engine::rendertest {
namespace {

// An 8x8 red square on the root, its centre at (4, 4); a 4x4 white picture tinted blue
// on "arm", 10 along "shoulder". "swing" turns the shoulder a quarter: the arm goes from
// (10, 0) to (0, 10). "hide" takes the red square away; "fade" halves the hand's alpha.
const char* kSkeleton = R"({ "skeleton": { "spine": "4.1.24", "images": "./parts/" },
  "bones": [ { "name": "root" }, { "name": "shoulder", "parent": "root" },
             { "name": "arm", "parent": "shoulder", "x": 10 } ],
  "slots": [ { "name": "body", "bone": "root", "attachment": "red" },
             { "name": "hand", "bone": "arm", "attachment": "blue" } ],
  "skins": [ { "name": "default", "attachments": {
    "body": { "red": { "x": 4, "y": 4, "width": 8, "height": 8 } },
    "hand": { "blue": { "width": 4, "height": 4, "color": "0000ffff" } } } } ],
  "animations": {
    "swing": { "bones": { "shoulder": { "rotate": [ { "value": 90 } ] } } },
    "hide": { "slots": { "body": { "attachment": [ { "name": null } ] } } },
    "fade": { "slots": { "hand": { "rgba": [ { "color": "ffffff80" } ] } } }
  } })";

class SkeletonRenderTest : public RenderTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    InstallSkeleton(*world);
    std::filesystem::create_directories(root / "Skeletons");
    std::ofstream(root / "Skeletons/Box.json") << kSkeleton;
    Picture red(8, 8), white(4, 4);
    red.Fill(255, 0, 0, 255);
    white.Fill(255, 255, 255, 255);
    std::string error;
    std::filesystem::create_directories(root / "Skeletons/parts");
    ASSERT_TRUE(red.SavePng(root / "Skeletons/parts/red.png", error)) << error;
    ASSERT_TRUE(white.SavePng(root / "Skeletons/parts/blue.png", error)) << error;
    ContentErrors errors;
    data =
        dynamic_cast<SkeletonData*>(world->Get<ContentLoader>().LoadResource("skeleton", "Skeletons/Box.json", errors));
    ASSERT_TRUE(data) << errors.front().ToString();
  }

  // The skeleton's origin on screen pixel (10, 5), one skeleton unit a pixel.
  AnimationState* Place() {
    if (GetParam()) {
      GameObject* cam = world->CreateGameObject("Main Camera");
      auto* camera = cam->AddComponent<Camera>();
      camera->SetOrthographicSize(0.15f);  // 100 pixels a unit, (0, 0) at (20, 15)
      camera->SetBackgroundColor({0, 0, 0, 1});
      cam->transform()->SetPosition({0, 0, -10});
      GameObject* go = world->CreateGameObject("Box");
      go->transform()->SetPosition({-0.1f, -0.1f, 0});
      auto* s = go->AddComponent<SkeletonAnimation>();
      s->SetSkeletonData(data);
      placed = s;
      return s->animationState();
    }
    RectTransform* rt = MakeRect("Box", MakeCanvas()->transform(), {10, 5}, {1, 1});
    auto* g = rt->gameObject()->AddComponent<SkeletonGraphic>();
    g->SetSkeletonData(data);
    placed = g;
    return g->animationState();
  }

  SkeletonData* data = nullptr;
  Component* placed = nullptr;
};

TEST_P(SkeletonRenderTest, RegionsLandWhereTheBonesPutThem) {
  AnimationState* state = Place();
  ASSERT_TRUE(state);
  world->Step();
  Render();
  EXPECT_TRUE(Near(At(14, 9), kRed));   // red over x 10..18, y 5..13
  EXPECT_TRUE(Near(At(20, 5), kBlue));  // blue around (20, 5)
  EXPECT_TRUE(Near(At(10, 15), kBlack));
  EXPECT_TRUE(Near(At(24, 5), kBlack));

  state->SetAnimation(0, "swing", false);
  state->SetAnimation(1, "fade", false);
  world->Step();
  Render();
  EXPECT_TRUE(Near(At(10, 15), {0, 0, 128, 255}, 2));  // turned up to (10, 15), half faded
  EXPECT_TRUE(Near(At(20, 5), kBlack));
  EXPECT_TRUE(Near(At(14, 9), kRed));

  state->SetAnimation(2, "hide", false);
  world->Step();
  Render();
  EXPECT_TRUE(Near(At(14, 9), kBlack));
}

// What both components do with what is authored on them: the animation started on wake
// on track 0, and a name the skeleton lacks logged under the object's name.
TEST_P(SkeletonRenderTest, AuthoredStartIsPlayedOnWakeAndBadNamesAreLogged) {
  struct Case {
    const char* animation;
    const char* skin;
    const char* played;   // on track 0 after waking; null for nothing
    std::string warning;  // empty for none
  };
  const Case cases[] = {
      {"swing", "", "swing", ""},
      {"", "", nullptr, ""},
      {"dance", "", nullptr, "Box: no animation \"dance\" in skeleton \"" + data->name() + "\""},
      {"swing", "gold", "swing",
       "Box: no skin \"gold\" in skeleton \"" + data->name() + "\"; the default skin is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.animation) + "/" + c.skin);
    world->log().Clear();
    AnimationState* state = nullptr;
    if (GetParam()) {
      GameObject* go = world->CreateGameObject("Box");
      go->SetActive(false);
      auto* s = go->AddComponent<SkeletonAnimation>();
      s->animationName = c.animation;
      s->loop = true;
      s->initialSkinName = c.skin;
      s->SetSkeletonData(data);
      go->SetActive(true);
      state = s->animationState();
    } else {
      RectTransform* rt = MakeRect("Box", MakeCanvas()->transform(), {10, 5}, {1, 1});
      rt->gameObject()->SetActive(false);
      auto* g = rt->gameObject()->AddComponent<SkeletonGraphic>();
      g->startingAnimation = c.animation;
      g->startingLoop = true;
      g->initialSkinName = c.skin;
      g->SetSkeletonData(data);
      rt->gameObject()->SetActive(true);
      state = g->animationState();
    }
    ASSERT_TRUE(state);
    const auto entry = state->GetCurrent(0);
    if (c.played) {
      ASSERT_TRUE(entry);
      EXPECT_EQ(entry->animation()->name(), c.played);
      EXPECT_TRUE(entry->loop());
    } else {
      EXPECT_FALSE(entry);
    }
    size_t warnings = 0;
    for (const DebugLog::Line& l : world->log().lines()) warnings += l.level == DebugLog::Level::Warning;
    if (c.warning.empty()) {
      EXPECT_EQ(warnings, 0u);
    } else {
      EXPECT_EQ(warnings, 1u);
      EXPECT_TRUE(world->log().Contains(c.warning));
    }
  }
}

// Setting the data makes the skeleton afresh: what the old state played is gone.
TEST_P(SkeletonRenderTest, SettingDataStartsAnEmptyState) {
  AnimationState* before = Place();
  ASSERT_TRUE(before);
  before->SetAnimation(0, "swing", true);
  world->Step();
  AnimationState* after = nullptr;
  if (auto* s = dynamic_cast<SkeletonAnimation*>(placed)) {
    s->SetSkeletonData(data);
    after = s->animationState();
  } else {
    auto* g = dynamic_cast<SkeletonGraphic*>(placed);
    ASSERT_TRUE(g);
    g->SetSkeletonData(data);
    after = g->animationState();
  }
  ASSERT_TRUE(after);
  EXPECT_FALSE(after->GetCurrent(0));
}

INSTANTIATE_TEST_SUITE_P(SceneAndUi, SkeletonRenderTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Scene" : "Ui"); });

}  // namespace
}  // namespace engine::rendertest
