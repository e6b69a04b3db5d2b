#include <gtest/gtest.h>

#include <memory>

#include "app/Boot.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Camera/CameraFollowTarget.h"
#include "game/Game/Camera/CameraFollowTargetDataSender.h"
#include "game/GameTypes.h"

namespace {

using engine::Vector3;
using Data = CameraFollowTarget::CameraFollowTargetData;

// A camera with the follower, a target, and a sender in the level wired to one channel.
// Frames are `step` seconds long so the smoothing arithmetic is easy to follow.
class CameraFollowTargetTest : public ::testing::Test {
 protected:
  void SetUp() override { app::RegisterAllTypes(); }

  void Build(double step = 0.1) {
    engine::World::Options options;
    options.clock = std::make_unique<engine::VirtualClock>(step);
    world = std::make_unique<engine::World>(std::move(options));
    channel = static_cast<ZK_GameEvent::GameEventSO*>(
        world->AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/CameraTarget.json"));

    engine::GameObject* cameraObject = world->CreateGameObject("Main Camera");
    cameraObject->SetActive(false);  // wired before it subscribes
    camera = cameraObject->AddComponent<engine::Camera>();
    follow = cameraObject->AddComponent<CameraFollowTarget>();
    follow->_onCameraTargetEvent = channel;
    cameraObject->transform()->SetPosition({0, 0, -10});
    cameraObject->SetActive(true);

    target = world->CreateGameObject("Target")->transform();
    sender = world->CreateGameObject("Sender")->AddComponent<CameraFollowTargetDataSender>();
    sender->_onCameraTargetEvent = channel;
  }

  void Send(Data data) {
    sender->_data = data;
    sender->OnSendData();
  }
  Vector3 CameraPosition() const { return follow->transform()->position(); }

  std::unique_ptr<engine::World> world;
  ZK_GameEvent::GameEventSO* channel = nullptr;
  engine::Camera* camera = nullptr;
  CameraFollowTarget* follow = nullptr;
  engine::Transform* target = nullptr;
  CameraFollowTargetDataSender* sender = nullptr;
};

TEST_F(CameraFollowTargetTest, SmoothingTimeShrinksWhenFarAndGrowsWhenNear) {
  struct Case {
    float targetX;  // the camera sits at x 0 on the target's plane, so this is the distance
    float smoothTime;
    float expected;
  };
  const Case cases[] = {
      {12, 0.5f, 0.4f},   // farther than the threshold of 10
      {8, 0.5f, 0.6f},    // within it
      {10, 0.5f, 0.6f},   // on it counts as near
      {12, 0.05f, 0.0f},  // never below 0
  };
  for (const Case& c : cases) {
    Build(0.1);
    target->SetPosition({c.targetX, 0, -10});
    Send({0, c.smoothTime, {}, engine::Ref<engine::Transform>(target)});
    world->Step();
    EXPECT_NEAR(follow->SmoothTime(), c.expected, 1e-5f) << "target at x " << c.targetX;
  }
}

TEST_F(CameraFollowTargetTest, StepUsesTheUpdatedSmoothingTimeAndNeverOvershoots) {
  Build(0.1);
  target->SetPosition({12, 0, -10});
  Send({0, 0.5f, {}, engine::Ref<engine::Transform>(target)});
  world->Step();
  // Smoothing time 0.4 after the far-away cut: omega 5, x 0.5,
  // 12 - 18 / (1 + 0.5 + 0.48 * 0.25 + 0.235 * 0.125) = 1.08678.
  EXPECT_NEAR(CameraPosition().x, 1.08678f, 1e-4f);
  float last = CameraPosition().x;
  for (int i = 0; i < 200; ++i) {
    world->Step();
    const float x = CameraPosition().x;
    EXPECT_GE(x, last);
    EXPECT_LE(x, 12.0f);
    last = x;
  }
  EXPECT_NEAR(last, 12.0f, 1e-3f);
}

TEST_F(CameraFollowTargetTest, CameraSizeComesFromTheDataOrTheDefault) {
  struct Case {
    float sent;
    float expected;
  };
  for (const Case& c : {Case{0, 15}, Case{-2, 15}, Case{6.5f, 6.5f}}) {
    Build();
    Send({c.sent, 0.3f, {}, engine::Ref<engine::Transform>(target)});
    EXPECT_FLOAT_EQ(camera->orthographicSize(), c.expected) << "sent " << c.sent;
    EXPECT_FLOAT_EQ(follow->Data().CameraSize, c.expected);
  }
}

TEST_F(CameraFollowTargetTest, ZeroSmoothingPutsTheCameraOnTheGoalAtDepthMinusTen) {
  Build();
  engine::Transform* parent = world->CreateGameObject("Turned")->transform();
  parent->SetEulerAngles({0, 0, 40});
  target->SetParent(parent, false);
  target->SetLocalEulerAngles({0, 0, 15});
  target->SetPosition({20, 5, 0});
  Send({0, 0, {1, 2, 3}, engine::Ref<engine::Transform>(target)});
  world->Step();
  const Vector3 p = CameraPosition();
  EXPECT_NEAR(p.x, 21, 1e-3f);
  EXPECT_NEAR(p.y, 7, 1e-3f);
  EXPECT_NEAR(p.z, -10, 1e-3f) << "the offset's z is not used";
  // The target's own turn, not its parent's.
  EXPECT_NEAR(follow->transform()->eulerAngles().z, 15, 1e-3f);
}

TEST_F(CameraFollowTargetTest, DepthCountsInTheDistanceSoAnOffsetKeepsShrinkingTheSmoothing) {
  Build(0.1);
  target->SetPosition({0, 0, 0});
  follow->transform()->SetPosition({0.5f, 0, -10});  // already off the target's x-y by a little
  Send({0, 0.5f, {1, 0, 0}, engine::Ref<engine::Transform>(target)});
  for (int i = 0; i < 3; ++i) world->Step();
  EXPECT_NEAR(follow->SmoothTime(), 0.2f, 1e-5f);
  for (int i = 0; i < 10; ++i) world->Step();
  EXPECT_FLOAT_EQ(follow->SmoothTime(), 0.0f);
  EXPECT_NEAR(CameraPosition().x, 1, 1e-3f);
}

TEST_F(CameraFollowTargetTest, NewDataRestartsTheSmoothing) {
  Build(0.1);
  target->SetPosition({30, 0, -10});
  const Data data{0, 2, {}, engine::Ref<engine::Transform>(target)};
  Send(data);
  world->Step();
  const float firstHop = CameraPosition().x;
  world->Step();
  world->Step();
  // Back at the start with the same data: speed and smoothing time start over, so the
  // hop is the same as the very first one.
  follow->transform()->SetPosition({0, 0, -10});
  Send(data);
  world->Step();
  EXPECT_FLOAT_EQ(CameraPosition().x, firstHop);
  EXPECT_NEAR(follow->SmoothTime(), 1.9f, 1e-5f);
}

TEST_F(CameraFollowTargetTest, WithoutATargetOrWithOtherDataTheCameraStays) {
  Build();
  follow->transform()->SetPosition({3, 4, -10});
  world->Step();
  EXPECT_EQ(CameraPosition(), (Vector3{3, 4, -10})) << "no target authored or received";

  engine::GameObject* targetObject = target->gameObject();
  target->SetPosition({50, 0, 0});
  Send({6, 0.2f, {}, engine::Ref<engine::Transform>(target)});
  world->Destroy(targetObject);
  world->Step();  // destroyed at the end of this frame: this frame still follows
  const Vector3 afterDestroy = CameraPosition();
  world->Step();
  world->Step();
  EXPECT_EQ(CameraPosition(), afterDestroy);

  channel->Raise(engine::Payload::Copy(42));
  channel->Raise();
  EXPECT_FLOAT_EQ(camera->orthographicSize(), 6) << "data of another type is ignored";
}

}  // namespace
