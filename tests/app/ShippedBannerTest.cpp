/*
 * Runs the shipped content on a phone and a tablet shape and compares the banner strip with the
 * content above it, first on home and then in a level reached by tapping Play. Two things are
 * checked on each screen: the safe area's lower inset has the expected size, and the lowest
 * content edge is not below the strip's top edge. The same strip object is used for both screens,
 * so it has to outlive the change from one to the other.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "app/Options.h"
#include "app/PlayerScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "game/UI/Display_Resolution/SafeAreaRectTransform.h"
#include "tests/support/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

// World corner 0 is the bottom left one and corner 1 the top left one, which Top reads. The cast
// is unchecked, so both helpers may only be given objects laid out with a RectTransform.
float Bottom(engine::GameObject* go) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(c);
  return c[0].y;
}

float Top(engine::GameObject* go) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(c);
  return c[1].y;
}

// The shipped home and game screens show the banner at the bottom, and their content
// keeps clear of it: the safe area reserves the banner's room (more on a tablet).
TEST(ShippedBannerTest, HomeAndGameShowTheBannerWithTheirContentAboveIt) {
  struct Shape {
    const char* name;
    const char* screen;
    const char* dpi;
    float room;
  };
  // Both shapes expect an inset of 192, though their pixel sizes and densities differ.
  for (const Shape& shape : {Shape{"phone", "1080x2340", "420", 192}, Shape{"tablet", "1536x2048", "264", 192}}) {
    SCOPED_TRACE(shape.name);
    // The shape's name is part of the folder, so the tablet run does not start from what the phone
    // run stored.
    const fs::path data = fs::temp_directory_path() / ("rs_banner_" + std::to_string(::getpid()) + shape.name);
    fs::remove_all(data);
    std::string error;
    auto game = StartHeadlessGame({"--headless", "--content", RS_CONTENT_DIR, "--data", data.string(), "--fresh-data",
                                   "--scene", "Scenes/Home.json", "--screen", shape.screen, "--dpi", shape.dpi},
                                  error);
    ASSERT_TRUE(game) << error;
    app::ScriptHost& host = *game;
    engine::World& world = host.world();
    world.log().SetEcho(false);
    // Past the SDK's start-up and the banner's first load.
    world.AdvanceSeconds(2);

    engine::GameObject* strip = world.FindByPath("AdBanner/Strip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy()) << "home shows the banner";
    engine::GameObject* home = world.FindByPath("Canvas/Home");
    ASSERT_NE(home, nullptr);
    auto* fit = home->GetComponent<SafeAreaRectTransform>();
    ASSERT_NE(fit, nullptr);
    // The inset is the offset of the rectangle's lower edge from its anchor, in the canvas's own
    // units and not in pixels.
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(home->transform())->offsetMin().y, shape.room);
    // Edges that just touch pass; only content reaching below the strip's top fails.
    EXPECT_GE(Bottom(home), Top(strip)) << "the menu ends above the banner";

    app::PlayerScript script;
    // The wait lets the game screen come up before anything on it is looked for.
    ASSERT_TRUE(script.Parse("banner.play", "tap Canvas/Home/PlayButton\nwait 2.5\n", error)) << error;
    std::ostringstream err;
    ASSERT_EQ(script.Run(host, err), 0) << err.str();
    EXPECT_TRUE(strip->activeInHierarchy()) << "the game screen shows the banner";
    engine::GameObject* safe = world.FindByPath("Canvas/SafeArea");
    engine::GameObject* answers = world.FindByPath("Canvas/SafeArea/Answers");
    ASSERT_TRUE(safe && answers);
    EXPECT_FLOAT_EQ(static_cast<engine::RectTransform*>(safe->transform())->offsetMin().y, shape.room);
    EXPECT_GE(Bottom(answers), Top(strip)) << "the answers sit above the banner";
    std::error_code ec;
    fs::remove_all(data, ec);
  }
}

}  // namespace
