/*
 * Checks that an orthographic camera keeps a reference area in view whatever the screen's shape. A
 * fixture puts the fitter and the follower on one camera object; the tests change the screen or
 * send a size over the event channel, then read the half height back. A screen narrower than
 * 1080:1920 raises the half height by the ratio of the two shapes, while a wider one leaves it as
 * authored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Camera/CameraFitReference.h"
#include "game/Game/Camera/CameraFollowTarget.h"
#include "game/Game/Camera/CameraFollowTargetDataSender.h"
#include "game/GameTypes.h"

namespace {

// A camera authored for 1080x1920 with half height 9.6: 10.8 units across.
struct FittedCamera {
  FittedCamera(float w, float h) {
    app::RegisterAllTypes();
    world.SetScreenSize({w, h});
    engine::GameObject* go = world.CreateGameObject("Main Camera");
    // Kept inactive until the size, the components and the channel are set, so that enabling the
    // object sees the finished setup.
    go->SetActive(false);
    camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(9.6f);
    fit = go->AddComponent<CameraFitReference>();
    follow = go->AddComponent<CameraFollowTarget>();
    channel = static_cast<ZK_GameEvent::GameEventSO*>(
        world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/CameraTarget.json"));
    follow->_onCameraTargetEvent = channel;
    go->SetActive(true);
  }
  float VisibleWidth() const { return 2 * camera->orthographicSize() * camera->aspect(); }

  engine::World world;
  engine::Camera* camera = nullptr;
  CameraFitReference* fit = nullptr;
  CameraFollowTarget* follow = nullptr;
  ZK_GameEvent::GameEventSO* channel = nullptr;
};

TEST(CameraFitReference, KeepsTheReferenceWidthAndHeightInView) {
  struct Row {
    const char* shape;
    float w, h;
    float size;  // the half height the camera gets
  } rows[] = {
      {"the reference itself", 1080, 1920, 9.6f},
      {"a smaller screen of the same shape", 720, 1280, 9.6f},
      {"a tall phone shows more height, the same width", 1080, 2340, 9.6f * 2340.0f / 1920.0f},
      {"a tablet shows more width, the same height", 1536, 2048, 9.6f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shape);
    FittedCamera c(r.w, r.h);
    c.world.Step();
    // For 1080x2340 the half height is 9.6 * 2340 / 1920 = 11.7, and the width 2 * 11.7 * 1080 /
    // 2340 is again 10.8.
    EXPECT_NEAR(c.camera->orthographicSize(), r.size, 1e-4f);
    EXPECT_GE(c.VisibleWidth(), 10.8f - 1e-4f);
    EXPECT_GE(c.camera->orthographicSize(), 9.6f - 1e-4f);
  }
}

TEST(CameraFitReference, FollowsTheScreenAsItChanges) {
  FittedCamera c(1080, 1920);
  c.world.Step();
  EXPECT_FLOAT_EQ(c.camera->orthographicSize(), 9.6f);
  c.world.SetScreenSize({1080, 2400});
  c.world.Step();
  EXPECT_NEAR(c.VisibleWidth(), 10.8f, 1e-4f);
  c.world.SetScreenSize({1080, 1920});
  c.world.Step();
  EXPECT_FLOAT_EQ(c.camera->orthographicSize(), 9.6f) << "the authored size is kept, not the widened one";
}

// A level that asks for a zoom gets it as meant on the reference screen, widened to fit.
TEST(CameraFitReference, ASizeSentToTheCameraIsFittedToo) {
  FittedCamera c(1080, 2160);
  c.world.Step();
  auto* sender = c.world.CreateGameObject("Sender")->AddComponent<CameraFollowTargetDataSender>();
  sender->_onCameraTargetEvent = engine::Ref<ZK_GameEvent::GameEventSO>(c.channel);
  sender->_data.CameraSize = 6;
  // The fitted size is expected before the next Step: 6 * 2160 / 1920 = 6.75.
  sender->OnSendData();
  EXPECT_NEAR(c.camera->orthographicSize(), 6 * 2160.0f / 1920.0f, 1e-4f);
  // A second fit must start from the 6 that was sent; starting from 6.75 would give about 7.59 and
  // grow with further frames.
  c.world.Step();
  EXPECT_NEAR(c.camera->orthographicSize(), 6 * 2160.0f / 1920.0f, 1e-4f) << "and it stays so";
  EXPECT_FLOAT_EQ(c.follow->Data().CameraSize, 6);
}

}  // namespace
