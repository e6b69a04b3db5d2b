/*
 * Runs the timers, timed destruction, list shuffling, frame-rate label and scene loading inside
 * engine worlds that are stepped by hand, so time passes only as the tests advance it. One fixture
 * gives each test a bare world; the other writes two small scenes to scratch content, loads the
 * first and attaches a loader that targets the second. The last test loads authored fixture
 * content instead. A test sets fields, calls a method, advances the world, then reads components,
 * event counters or the log. Types are registered before any world is set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneList.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/Utility/Behaviours/DestroyByTime.h"
#include "game/Utility/Behaviours/FPSDisplayScript.h"
#include "game/Utility/Behaviours/ListExtensions.h"
#include "game/Utility/SceneLoader/SceneLoaderWithImageProgressBar.h"
#include "game/Utility/Time/TimeLimited.h"
#include "game/Utility/Time/TimeLimitedText.h"
#include "game/Utility/Time/TimeLimitedUIImage.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// Each test gets a new fixture object and so an empty world; nothing carries over between tests.
class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::InstallEngine(world);
  }
  engine::World world;  // 1/60 s a frame
};

TEST_F(TimersTest, ACountdownReportsEveryFrameAndOnlyTheLimitInItsLastFrame) {
  auto* timer = world.CreateGameObject("Timer")->AddComponent<ZK_Time::TimeLimited>();
  std::vector<float> remaining;
  int reached = 0;
  // Both listeners hold references to locals of this test, so the world must not be stepped once
  // the body has returned.
  timer->onRemainTimeEvent.AddListener([&](float t) { remaining.push_back(t); });
  timer->onTimeLimitReachedEvent.AddListener([&] { ++reached; });
  world.AdvanceSeconds(0.5);
  EXPECT_TRUE(remaining.empty()) << "paused until played";

  timer->TimeLimit = 1;
  timer->Play();
  // Running half a second past the limit of 1 also shows that the timer does not start again by
  // itself, since the event count must stay at 1.
  world.AdvanceSeconds(1.5);
  EXPECT_EQ(reached, 1);
  ASSERT_FALSE(remaining.empty());
  for (float t : remaining) EXPECT_GT(t, 0.0f) << "the remaining time never reaches 0";
  // Reaching the limit pauses the timer and clears its count, so the next Play begins from 0.
  EXPECT_TRUE(timer->isPaused);
  EXPECT_EQ(timer->elapsedTime, 0.0f);

  // Pausing keeps the count.
  timer->Play();
  world.AdvanceSeconds(0.5);
  timer->Paused(true);
  const float kept = timer->elapsedTime;
  world.AdvanceSeconds(0.5);
  // Exact comparison is right here, because a paused timer adds nothing at all to its count.
  EXPECT_EQ(timer->elapsedTime, kept);
  timer->Paused(false);
  world.Step();
  EXPECT_GT(timer->elapsedTime, kept);

  // Play(limit) does not enable a disabled timer; Play() does.
  timer->SetEnabled(false);
  timer->Play(5);
  world.AdvanceSeconds(0.5);
  // The count was above 0 when the timer was disabled, so a zero here means it was cleared as well
  // as not advanced.
  EXPECT_EQ(timer->elapsedTime, 0.0f);
  timer->Play();
  EXPECT_TRUE(timer->enabled());
  world.AdvanceSeconds(0.5);
  // Half a second was run; the bound of 0.4 leaves a few frames of slack for when counting begins.
  EXPECT_GT(timer->elapsedTime, 0.4f);
}

TEST_F(TimersTest, TheSecondsShownRoundHalvesToEvenAndTheFillStartsEmpty) {
  auto* go = world.CreateGameObject("Clock", nullptr, true);
  auto* label = go->AddComponent<engine::Text>();
  auto* text = go->AddComponent<ZK_Time::TimeLimitedText>();
  text->timeText = engine::Ref<engine::Text>(label);
  text->_isDisplayOnlySecond = true;
  struct Case {
    float time;
    const char* shown;
  } cases[] = {{9.5f, "10"}, {8.5f, "8"}, {0.4f, "0"}, {2.5f, "2"}, {3.5f, "4"}, {-2.5f, "-2"}};
  // 8.5 and 9.5 both lie halfway between whole numbers and go to the even neighbour, 8 and 10. The
  // -2.5 row shows that this mode does not clamp negative times to zero.
  for (const auto& c : cases) {
    text->In_Time_Remain(c.time);
    EXPECT_EQ(label->text(), c.shown) << c.time;
  }
  text->_isDisplayOnlySecond = false;
  // With the seconds-only flag off, 75 is split into 1 minute and 15 seconds.
  text->In_Time_Remain(75);
  EXPECT_EQ(label->text(), "01:15");

  auto* image = go->AddComponent<engine::Image>();
  auto* fill = go->AddComponent<TimeLimitedUIImage>();
  fill->_Inspector_Fill(3);
  EXPECT_EQ(image->fillAmount(), 0.0f) << "before the default is set the fill per second is 0";
  fill->_Inspector_ReturnDefault();
  EXPECT_EQ(image->fillAmount(), 1.0f);
  // 2.5 seconds fill half the image, which is 0.2 a second, so a full image stands for 5 seconds.
  fill->_Inspector_Fill(2.5f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST_F(TimersTest, DestroyByTimeDestroysOrHidesAgainEachTimeItIsShown) {
  auto* now = world.CreateGameObject("Now");
  now->AddComponent<DestroyByTime>()->destroyTime = 0;
  // The Ref turns false once the object is destroyed. The raw pointer would dangle, so it must not
  // be used after the step.
  engine::Ref<engine::GameObject> nowRef(now);
  world.Step();
  EXPECT_FALSE(nowRef) << "gone at the end of its first frame";

  auto* later = world.CreateGameObject("Later");
  auto* d = later->AddComponent<DestroyByTime>();
  d->destroyTime = 0.5f;
  engine::Ref<engine::GameObject> laterRef(later);
  world.Step();
  d->SetTime(10);  // already scheduled: keeps its delay
  // 0.6 s is past the first delay of 0.5 but far short of 10, so the object can only be gone if
  // SetTime had no effect.
  world.AdvanceSeconds(0.6);
  EXPECT_FALSE(laterRef);

  auto* hint = world.CreateGameObject("Hint");
  auto* h = hint->AddComponent<DestroyByTime>();
  h->hideObject = true;
  h->destroyTime = 0.3f;
  world.AdvanceSeconds(0.35);
  EXPECT_FALSE(hint->activeSelf());
  hint->SetActive(true);  // shown again: hides again after its time
  // Still visible after 0.2 s and hidden after 0.35 s, so showing the object again starts the full
  // 0.3 s delay anew. The earlier deadline had already passed and would have hidden it at once.
  world.AdvanceSeconds(0.2);
  EXPECT_TRUE(hint->activeSelf());
  world.AdvanceSeconds(0.15);
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(TimersTest, DestroyByTimeKeepsItsDeadlineWhileHidden) {
  struct Case {
    const char* what;
    double hiddenFor;  // from 0.2 s on
    double goneAt;     // seconds after the first frame
  };
  // Due at 0.5 s; shown again after it, the object goes at once.
  const Case cases[] = {{"shown again before it is due", 0.1, 0.5}, {"shown again after", 0.5, 0.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = world.CreateGameObject("Prop");
    go->AddComponent<DestroyByTime>()->destroyTime = 0.5f;
    engine::Ref<engine::GameObject> ref(go);
    // The first frame starts the countdown, so the start time is taken after it and not at
    // creation.
    world.Step();
    const double start = world.time().timeD;
    world.AdvanceSeconds(0.2);
    go->SetActive(false);
    world.AdvanceSeconds(c.hiddenFor);
    go->SetActive(true);
    // 0.2 + 0.1 is below 0.5, so the object is active again; 0.2 + 0.5 is not, so SetActive(true)
    // must leave it inactive straight away.
    EXPECT_EQ(go->activeInHierarchy(), 0.2 + c.hiddenFor < 0.5) << "not shown again past its time";
    while (ref && world.time().timeD - start < 2) world.Step();
    // The loop above gives up after 2 s, so an object that is never destroyed fails here instead
    // of hanging the test.
    EXPECT_FALSE(ref);
    // Destruction can only happen on a frame, so the time may be off by up to one and a half
    // frames.
    EXPECT_NEAR(world.time().timeD - start, c.goneAt, 1.5 / 60);
  }
}

TEST_F(TimersTest, ShuffleKeepsEveryElementAndLeavesTinyListsAlone) {
  std::vector<int> none, one{7}, many{1, 2, 3, 4, 5, 6, 7, 8};
  ListExtensions::Shuffle(none, world.random());
  ListExtensions::Shuffle(one, world.random());
  ListExtensions::Shuffle(many, world.random());
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<int>{7});
  // Sorting a copy checks that no element was lost or doubled without depending on the order the
  // random source produced.
  std::vector<int> sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TimersTest, TheFrameRateShowsInAnImmediateLabel) {
  auto* fps = world.CreateGameObject("FPS")->AddComponent<FPSDisplayScript>();
  // About 66 frames run here, so the expected 60 to 62 is a rate per second and not the number of
  // frames stepped.
  world.AdvanceSeconds(1.1);
  EXPECT_GE(fps->lastFPS, 60);
  EXPECT_LE(fps->lastFPS, 62);
  auto shown = engine::ImmediateGui::Of(world).shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text(), std::to_string(fps->lastFPS));
  fps->SetEnabled(false);  // no longer asked for: hidden at the next pass
  world.Step();
  world.Step();
  EXPECT_TRUE(engine::ImmediateGui::Of(world).shown().empty());
}

// Starts each test in the Loading scene with a loader aimed at Home, a progress image and one
// completion listener that counts its calls.
class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    // Both scenes are on disk before the engine is given this content root and before the first
    // load asks for them.
    content.Write("Scenes/Loading.json", R"({"objects": [{"id": "loading", "name": "Loading"}]})");
    content.Write("Scenes/Home.json", R"({"objects": [{"id": "home", "name": "Home"}]})");
    engine::World::Options o;
    world = std::make_unique<engine::World>(std::move(o));
    engine::InstallEngine(*world, engine::EngineConfig(content.root()));
    world->Install<engine::SceneList>(
        std::make_unique<engine::SceneList>(std::vector<std::string>{"Scenes/Loading.json", "Scenes/Home.json"}));
    ASSERT_TRUE(world->LoadSceneNow("Scenes/Loading.json"));
    auto* go = world->FindByPath("Loading");
    bar = go->AddComponent<engine::Image>();
    loader = go->AddComponent<SceneLoaderWithImageProgressBar>();
    // Position 1 in the list installed above is Home; position 0 is Loading, which is already
    // open.
    loader->_sceneIndexToLoad = 1;
    loader->_progressBarImage = engine::Ref<engine::Image>(bar);
    loader->_onLoadSceneCompletedEvent.AddListener([this] { ++completed; });
  }
  // Declared before the world so that it is destroyed after it: the world goes first, while its
  // content still exists.
  audio_test::ScratchContent content;
  std::unique_ptr<engine::World> world;
  // The bar and the loader belong to the Loading object in the world. A load that replaces that
  // scene leaves these pointers dangling.
  engine::Image* bar = nullptr;
  SceneLoaderWithImageProgressBar* loader = nullptr;
  int completed = 0;
};

TEST_F(SceneLoaderTest, TheBarFollowsHalfTheProgressThenATweenFrom09UntilTheSceneArrives) {
  loader->OnLoadSceneAsync();
  std::vector<float> fills;
  // A fill is never negative, so -1 would show that the listener below did not run.
  float atCompletion = -1;
  // Samples the bar at the moment of completion, so the checks below can tell whether it moved
  // afterwards.
  loader->_onLoadSceneCompletedEvent.AddListener([&] { atCompletion = bar->fillAmount(); });
  for (int i = 0; i < 10 && completed == 0; ++i) {
    world->Step();
    fills.push_back(bar->fillAmount());
  }
  ASSERT_EQ(completed, 1);
  ASSERT_GE(fills.size(), 3u);
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
  // The bar shows half the load progress: 0.225 * 0.5 = 0.1125.
  EXPECT_NEAR(fills[0], 0.1125f, 1e-4) << "0.225 of the load shows as half of it";
  // 0.45 is half of 0.9, the progress at which the tween takes over; the small margin absorbs
  // float error.
  EXPECT_GT(atCompletion, 0.45f - 1e-4) << "the tween from 0.9 had begun";
  EXPECT_LT(atCompletion, 0.6f) << "and was stopped where it stood, not run to its end";
  world->AdvanceSeconds(1);
  // A tween left running would have moved the bar during this extra second.
  EXPECT_FLOAT_EQ(bar->fillAmount(), atCompletion);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loader->_onLoadSceneCompletedEvent.ListenerCount(), 0u) << "run-time listeners are dropped";
  EXPECT_NE(world->FindByPath("Home"), nullptr);
  EXPECT_NE(world->FindByPath("Loading"), nullptr) << "added: the loading scene stays";
}

TEST_F(SceneLoaderTest, AnIndexOutsideTheListIsReportedAndNothingCompletes) {
  // The list holds two scenes, so 0 and 1 are the only usable positions.
  loader->_sceneIndexToLoad = 5;
  loader->OnLoadSceneAsync();
  world->AdvanceSeconds(0.5);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(world->log().Contains("scene 5 is not in the project's scene list"));
}

TEST_F(SceneLoaderTest, AListedSceneThatFailsToBuildIsReportedAndNothingCompletes) {
  // Home is rewritten after the engine is installed, so the test relies on the scene file being
  // read when the load asks for it.
  content.Write("Scenes/Home.json", R"({"objects": [{"id": "home", "name": "Home",
    "components": [{"type": "NoSuchComponent"}]}]})");
  loader->OnLoadSceneAsync();
  world->AdvanceSeconds(0.5);
  EXPECT_EQ(completed, 0);
  // A scene that fails to build leaves none of its objects behind, not even the valid parent of
  // the broken component.
  EXPECT_EQ(world->FindByPath("Home"), nullptr);
  EXPECT_TRUE(world->log().Contains(
      "SceneLoaderWithImageProgressBar on \"Loading\": scene 1 failed to load; its completion list does not run"));
}

TEST_F(SceneLoaderTest, WithoutABarTheLoadStillCompletesAndASingleLoadReplaces) {
  loader->_progressBarImage = nullptr;
  loader->_loadSceneMode = engine::LoadSceneMode::Single;
  loader->_onLoadSceneCompletedEvent.RemoveAllListeners();
  int done = 0;
  loader->_onLoadSceneCompletedEvent.AddListener([&] { ++done; });
  // The single load destroys the bar, so its life is followed through a Ref and the raw pointer is
  // used only while that Ref holds.
  const engine::Ref<engine::Image> barRef(bar);
  const float before = bar->fillAmount();
  loader->OnLoadSceneAsync();
  // Stops as soon as the old scene is gone, or after 30 frames if it never goes.
  for (int i = 0; i < 30 && barRef; ++i) {
    world->Step();
    // Checked again because the step just made may have destroyed the bar.
    if (barRef) {
      EXPECT_EQ(bar->fillAmount(), before) << "untouched while it lasts";
    }
  }
  world->AdvanceSeconds(0.5);
  EXPECT_FALSE(barRef) << "the single load replaced the scene the bar was in";
  EXPECT_EQ(world->FindByPath("Loading"), nullptr);
  EXPECT_NE(world->FindByPath("Home"), nullptr);
}

}  // namespace

namespace {

// Authored content reaches Play(limit) beside Play(), and the FPS label's style.
TEST(AuthoredTimersAndBehaviours, ContentBindsPlayWithALimitAndStylesTheFpsLabel) {
  app::RegisterAllTypes();
  HeadlessWorld world(std::string(RS_FIXTURES_DIR) + "/authored-members");
  engine::ContentErrors errors;
  // Checks the whole fixture folder before loading, so each content error appears as its own
  // failure with its text.
  world.Get<engine::ContentLoader>().CheckAll(errors);
  for (const auto& e : errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(world.LoadSceneNow("Scenes/Timer.json"));

  auto* fps = world.FindByPath("FPS")->GetComponent<FPSDisplayScript>();
  EXPECT_EQ(fps->textStyle.fontSize, 40);
  EXPECT_EQ(fps->textStyle.color.g, 0.5f);
  EXPECT_EQ(fps->textStyle.alignment, engine::TextAnchor::MiddleCenter);

  auto* timer = world.FindByPath("Timer")->GetComponent<ZK_Time::TimeLimited>();
  auto* other = world.FindByPath("Other")->GetComponent<ZK_Time::TimeLimited>();
  // 1.1 s is shorter than both limits, 12.5 and 3, so neither timer can have finished and paused
  // itself.
  world.AdvanceSeconds(1.1);
  EXPECT_EQ(timer->TimeLimit, 12.5f) << "Play(12.5) ran";
  EXPECT_FALSE(timer->isPaused);
  EXPECT_EQ(other->TimeLimit, 3.0f) << "Play() keeps the limit";
  EXPECT_FALSE(other->isPaused);
}

}  // namespace
