// The two animation players on the virtual clock (1/60 s frames): when their time
// events fire, pausing and resuming, playing again, unknown names and missing
// skeletons, frozen game time, and clearing a UI skeleton's tracks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/SkeletonReader.h"
#include "game/GameTypes.h"
#include "game/Utility/Logger/GameLogger.h"
#include "game/Utility/SkeletalAnimation/SkeletonPlayAnimation.h"
#include "game/Utility/SkeletalAnimation/UISpinePlayAnimation.h"

using namespace engine;

namespace {

// "wave" turns the arm from 0 to 90 degrees over 2 s; "short" lasts 1 s.
const char* kWaver = R"({ "skeleton": { "spine": "4.1.24" },
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 10 } ],
  "animations": {
    "wave": { "bones": { "arm": { "rotate": [ {}, { "time": 2, "value": 90 } ] } } },
    "short": { "bones": { "arm": { "translate": [ {}, { "time": 1, "x": 5 } ] } } }
  } })";

class PlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    world = std::make_unique<World>();
    GameLogger::SetEnabled(true);
    data = std::make_unique<SkeletonData>();
    data->SetName("Waver");
    ContentErrors errors;
    ASSERT_TRUE(SkeletonReader("Waver.json", errors).Read(kWaver, *data, nullptr));
  }

  SkeletonPlayAnimation* ScenePlayer(const std::vector<float>& percents) {
    GameObject* go = world->CreateGameObject("Player");
    skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonData(data.get());
    auto* p = go->AddComponent<SkeletonPlayAnimation>();
    p->_nameAnimation = "wave";
    p->_skeletonAnimation = skeleton;
    Wire(p->_arrTimeEvents, percents, p->_elapsedTime);
    return p;
  }

  UISpinePlayAnimation* UiPlayer(const std::vector<float>& percents) {
    GameObject* go = world->CreateGameObject("UiPlayer", nullptr, true);
    graphic = go->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonData(data.get());
    auto* p = go->AddComponent<UISpinePlayAnimation>();
    p->_nameAnimation = "wave";
    p->_skeletonAnimation = graphic;
    Wire(p->_arrSpineAnimationEvents, percents, p->_elapsedTime);
    return p;
  }

  // Each event records its index and the player's elapsed time when it fires.
  template <class Event>
  void Wire(std::vector<Event>& events, const std::vector<float>& percents, float& elapsed) {
    events.resize(percents.size());
    for (size_t i = 0; i < percents.size(); ++i) {
      events[i].percent = percents[i];
      events[i].response.AddListener([this, i, &elapsed] { fired.push_back({i, elapsed}); });
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  float ArmRotation() { return skeleton->skeleton()->bones()[1].rotation; }

  struct Fired {
    size_t index;
    float at;
  };
  std::unique_ptr<World> world;
  std::unique_ptr<SkeletonData> data;
  SkeletonAnimation* skeleton = nullptr;
  SkeletonGraphic* graphic = nullptr;
  std::vector<Fired> fired;
};

constexpr float kFrame = 1.0f / 60;

TEST_F(PlayersTest, EventsFireOnTheFirstFrameReachingTheirFractionAndTheLastStopsTheTimer) {
  auto* p = ScenePlayer({0.25f, 0.5f, 1.0f});
  p->OnPlay();
  EXPECT_TRUE(p->_isUpdate);
  EXPECT_FLOAT_EQ(p->_animDuration, 2.0f);
  EXPECT_FLOAT_EQ(p->_arrTimeEvents[1].animDuration, 1.0f);
  Frames(200);
  ASSERT_EQ(fired.size(), 3u);
  const float due[] = {0.5f, 1.0f, 2.0f};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fired[i].index, i);
    EXPECT_GE(fired[i].at, due[i]);
    EXPECT_LT(fired[i].at, due[i] + kFrame);
  }
  EXPECT_FALSE(p->_isUpdate);
  EXPECT_FLOAT_EQ(p->_elapsedTime, fired[2].at);  // stopped on the frame that fired the last
}

TEST_F(PlayersTest, EventsDueInOneFrameFireInArrayOrder) {
  auto* p = ScenePlayer({0.5f, 0.25f});
  p->OnPlay();
  world->SetTimeScale(90);  // one frame: 1.5 s of game time
  Frames(1);
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0].index, 0u);
  EXPECT_EQ(fired[1].index, 1u);
}

TEST_F(PlayersTest, PlayingAgainRestartsTheAnimationAndReArmsEveryEvent) {
  auto* p = ScenePlayer({0.25f, 0.5f});
  p->OnPlay();
  Frames(72);  // 1.2 s: both have fired
  ASSERT_EQ(fired.size(), 2u);
  p->OnPlay();
  EXPECT_EQ(p->_elapsedTime, 0);
  EXPECT_FALSE(p->_arrTimeEvents[0].isEventTrigger);
  Frames(1);
  EXPECT_NEAR(ArmRotation(), 90 * kFrame / 2, 1e-3);  // the track started over
  Frames(60);
  ASSERT_EQ(fired.size(), 4u);
  EXPECT_GE(fired[2].at, 0.5f);
  EXPECT_LT(fired[2].at, 0.5f + kFrame);  // counted from the second play
}

TEST_F(PlayersTest, APausedPlayHoldsTheSetupPoseUntilResumed) {
  auto* p = ScenePlayer({0.5f});
  p->_isPausedAnimation = true;
  skeleton->skeleton()->bones()[1].rotation = 33;
  p->OnPlay();
  EXPECT_FALSE(p->_isUpdate);
  EXPECT_EQ(ArmRotation(), 0);  // setup pose
  EXPECT_EQ(p->_trackEntry->timeScale(), 0);
  Frames(120);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(ArmRotation(), 0);  // the track is frozen
  p->OnResume();
  EXPECT_EQ(p->_trackEntry->timeScale(), 1);
  Frames(61);
  ASSERT_EQ(fired.size(), 1u);  // 1.0 s after resuming
  EXPECT_GE(fired[0].at, 1.0f);
  EXPECT_LT(fired[0].at, 1.0f + kFrame);
  EXPECT_GT(ArmRotation(), 40);
}

TEST_F(PlayersTest, ResumeBeforeAnyPlayDoesNothing) {
  auto* p = ScenePlayer({0});
  p->OnResume();
  Frames(5);
  EXPECT_FALSE(p->_isUpdate);
  EXPECT_TRUE(fired.empty());
}

TEST_F(PlayersTest, UnknownNameIsReportedAndTheTimerKeepsItsState) {
  auto* p = ScenePlayer({0.5f});
  p->OnPlay();
  Frames(61);  // past 1.0 s: fired
  ASSERT_EQ(fired.size(), 1u);
  p->_nameAnimation = "jump";
  EXPECT_NO_THROW(p->OnPlay());
  EXPECT_TRUE(world->log().Contains("Play Animation Error     : jump__Player"));
  EXPECT_TRUE(p->_isUpdate);  // still running from the first play
  EXPECT_FLOAT_EQ(p->_animDuration, 2.0f);
  // Re-armed against the last known duration while the time runs on: due again at once.
  EXPECT_FALSE(p->_arrTimeEvents[0].isEventTrigger);
  Frames(1);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(PlayersTest, NoSkeletonIsReported) {
  auto* p = ScenePlayer({0.5f});
  p->_skeletonAnimation.Reset();
  p->OnPlay();
  EXPECT_TRUE(world->log().Contains("Play Animation Error     : wave__Player"));
  EXPECT_FALSE(p->_isUpdate);

  auto* ui = UiPlayer({0.5f});
  ui->_skeletonAnimation.Reset();
  ui->OnPlay();
  EXPECT_TRUE(world->log().Contains("Skeleton Animation Play UiPlayer"));
  EXPECT_FALSE(ui->_isUpdate);
  ui->ClearTracks();  // nothing to clear, nothing thrown
}

TEST_F(PlayersTest, FrozenGameTimeHoldsTheEvents) {
  auto* p = ScenePlayer({0.1f});
  p->OnPlay();
  world->SetTimeScale(0);
  Frames(120);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(p->_elapsedTime, 0);
  world->SetTimeScale(1);
  Frames(13);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(PlayersTest, TheTimerCountsGameTimeNotTrackTime) {
  auto* p = ScenePlayer({0.5f});
  p->OnPlay();
  p->_trackEntry->SetTimeScale(3);
  Frames(59);
  EXPECT_TRUE(fired.empty());
  Frames(2);
  EXPECT_EQ(fired.size(), 1u);
}

// A response that plays its own player again starts a new play: the events after it in
// the list count from that play, not from the elapsed time the frame began with.
TEST_F(PlayersTest, EventsAfterAResponseThatPlaysAgainCountFromTheNewPlay) {
  for (const bool ui : {false, true}) {
    SCOPED_TRACE(ui ? "UI player" : "scene player");
    fired.clear();
    world->SetTimeScale(1);
    std::function<void()> play;
    if (ui) {
      auto* p = UiPlayer({0.25f, 0.5f});
      play = [p] { p->OnPlay(); };
      p->_arrSpineAnimationEvents[0].response.AddListener([&, n = std::make_shared<int>(0)] {
        if ((*n)++ == 0) play();
      });
    } else {
      auto* p = ScenePlayer({0.25f, 0.5f});
      play = [p] { p->OnPlay(); };
      p->_arrTimeEvents[0].response.AddListener([&, n = std::make_shared<int>(0)] {
        if ((*n)++ == 0) play();
      });
    }
    play();
    world->SetTimeScale(90);  // one frame of 1.5 s: both are due, and the first plays again
    Frames(1);
    ASSERT_EQ(fired.size(), 1u) << "the second event fired at once, at 0 s of the new play";
    world->SetTimeScale(1);
    Frames(70);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[1].index, 0u);
    EXPECT_GE(fired[1].at, 0.5f);
    EXPECT_EQ(fired[2].index, 1u);
    EXPECT_GE(fired[2].at, 1.0f);
    EXPECT_LT(fired[2].at, 1.0f + kFrame);
  }
}

TEST_F(PlayersTest, UiPlayerTimesLikeTheSceneOneAndClearingStopsOnlyTheSkeleton) {
  auto* p = UiPlayer({0.25f, 1.0f});
  p->OnPlay();
  EXPECT_TRUE(p->_isUpdate);
  EXPECT_FLOAT_EQ(p->_animDuration, 2.0f);
  Frames(60);  // 1 s: the arm is half-way
  EXPECT_NEAR(graphic->skeleton()->bones()[1].rotation, 45, 1.0);
  p->ClearTracks();
  Frames(1);
  EXPECT_EQ(graphic->skeleton()->bones()[1].rotation, 0);  // stopped at once, in the setup pose
  Frames(70);
  ASSERT_EQ(fired.size(), 2u);  // the last event still on time
  EXPECT_GE(fired[1].at, 2.0f);
  EXPECT_LT(fired[1].at, 2.0f + kFrame);
  EXPECT_EQ(graphic->skeleton()->bones()[1].rotation, 0);
}

TEST_F(PlayersTest, UiPlayerUnknownNameKeepsItsLastDuration) {
  auto* p = UiPlayer({0.5f});
  p->_nameAnimation = "short";
  p->OnPlay();
  Frames(10);
  p->_nameAnimation = "jump";
  p->OnPlay();
  EXPECT_TRUE(world->log().Contains("Skeleton Animation Play UiPlayer"));
  EXPECT_EQ(p->_elapsedTime, 0);  // reset before anything could fail
  EXPECT_FLOAT_EQ(p->_animDuration, 1.0f);
  EXPECT_FLOAT_EQ(p->_arrSpineAnimationEvents[0].animDuration, 0.5f);
  EXPECT_TRUE(p->_isUpdate);
}

TEST_F(PlayersTest, EventsBeyondTheWholeLengthFireOnlyIfTheLastFrameReachesThem) {
  auto* p = ScenePlayer({0.0f, 1.5f});
  p->OnPlay();
  Frames(1);
  ASSERT_EQ(fired.size(), 1u);  // a 0 fraction fires on the first frame
  Frames(300);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_FALSE(p->_isUpdate);
}

}  // namespace
