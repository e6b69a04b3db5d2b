/*
 * Checks how a camera converts between screen pixels and world points, in both directions and for
 * both projections, and which camera counts as the main one. A screen point carries its depth in
 * z, so a conversion can be undone without loss.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

class UiCameraTest : public UiWorldTest {
 protected:
  Camera* MakeCamera(const std::string& name, Vector3 at, Transform* parent = nullptr) {
    GameObject* go = world->CreateGameObject(name, parent);
    go->transform()->SetPosition(at);
    return go->AddComponent<Camera>();
  }
};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(UiCameraTest, OrthographicScreenAndWorldPointsMapBothWays) {
  Camera* cam = MakeCamera("cam", {3, -2, -10});
  EXPECT_EQ(cam->orthographicSize(), 5);
  // 1080 x 1920: the view is 10 units high and 5.625 wide around the camera.
  struct Case {
    // The z of a screen point is the distance in front of the camera: 4 from a camera at -10 is
    // world z -6. Pixel 810 is 270 right of centre, and at 192 pixels per unit that is 1.40625
    // units.
    Vector3 screen, world;
  } cases[] = {
      {{540, 960, 10}, {3, -2, 0}},
      {{0, 0, 10}, {3 - 2.8125f, -7, 0}},
      {{1080, 1920, 0}, {3 + 2.8125f, 3, -10}},
      {{810, 480, 4}, {3 + 1.40625f, -4.5f, -6}},
  };
  for (const auto& c : cases) {
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
  }
  cam->SetOrthographicSize(2.5f);
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {3 - 1.40625f, -4.5f, 0});
  world->SetScreenSize({1920, 1080});
  // The size fixes half the height, 2.5, and the width follows the screen's shape: half of it is
  // now 2.5 * 16 / 9, about 4.44.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {3 - 2.5f * 16 / 9, -4.5f, 0});
}

TEST_F(UiCameraTest, RoundTripHoldsForATurnedPerspectiveCamera) {
  Camera* cam = MakeCamera("cam", {1, 2, 3});
  cam->transform()->SetEulerAngles({10, 30, 5});
  cam->SetOrthographic(false);
  for (Vector3 s : {Vector3{100, 200, 7}, Vector3{1000, 50, 2}, Vector3{540, 960, 15}}) {
    const Vector3 w = cam->ScreenToWorldPoint(s);
    ExpectNear(cam->WorldToScreenPoint(w), s);
  }
  // Straight ahead at distance d lies d along the view direction.
  const Vector3 ahead = cam->ScreenToWorldPoint({540, 960, 4});
  EXPECT_NEAR(Vector3::Distance(ahead, {1, 2, 3}), 4, 1e-4);
}

TEST_F(UiCameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(*world), nullptr);
  GameObject* holder = world->CreateGameObject("holder");
  Camera* nested = MakeCamera("nested", {}, holder->transform());
  Camera* second = MakeCamera("second", {});
  EXPECT_EQ(Camera::main(*world), nested);
  nested->SetEnabled(false);
  EXPECT_EQ(Camera::main(*world), second);
  nested->SetEnabled(true);
  // The nested camera is itself enabled again, but its inactive parent rules it out all the same.
  holder->SetActive(false);
  EXPECT_EQ(Camera::main(*world), second);
  world->DestroyImmediate(second->gameObject());
  EXPECT_EQ(Camera::main(*world), nullptr);
}

}  // namespace
}  // namespace engine::uitest
