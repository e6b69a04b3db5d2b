/*
 * Checks a toast that a channel raise brings up and a two-second timer takes down. The fixture
 * wires the component to its channel, panel and label, and counts its show and hide events, so
 * tests can tell a line that stayed up from one that was shown again. Time moves only when a test
 * advances the world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Boot.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/Events/GameEventSO.h"
#include "game/GameTypes.h"
#include "game/UI/GamePlay/ToastMessage.h"
#include "tests/support/HeadlessWorld.h"

namespace {

struct ToastWorld {
  ToastWorld() {
    app::RegisterAllTypes();
    channel = static_cast<ZK_GameEvent::GameEventSO*>(
        world.AdoptAsset(std::make_unique<ZK_GameEvent::GameEventSO>(), "Events/NoVideoReady.json"));
    engine::GameObject* root = world.CreateGameObject("Toast");
    // Kept inactive until the channel, panel and events are set, so the component first comes on
    // fully wired.
    root->SetActive(false);
    toast = root->AddComponent<ToastMessage>();
    engine::GameObject* panel = world.CreateGameObject("Panel");
    panel->transform()->SetParent(root->transform());
    panel->SetActive(false);
    label = panel->AddComponent<engine::Text>();
    toast->_onShowToastEvent = engine::Ref<ZK_GameEvent::GameEventSO>(channel);
    toast->_holder = engine::Ref<engine::GameObject>(panel);
    toast->_messageText = engine::Ref<engine::Text>(label);
    toast->_showSeconds = 2;
    toast->_onShowEvent.AddListener([this] { ++shows; });
    toast->_onHideEvent.AddListener([this] { ++hides; });
    root->SetActive(true);
  }
  HeadlessWorld world;
  ZK_GameEvent::GameEventSO* channel = nullptr;
  ToastMessage* toast = nullptr;
  engine::Text* label = nullptr;
  int shows = 0, hides = 0;
};

TEST(ToastMessage, ShowsItsLineWhenRaisedAndGoesByItself) {
  ToastWorld t;
  EXPECT_FALSE(t.toast->IsShown());
  t.channel->Raise();
  EXPECT_TRUE(t.toast->IsShown());
  // The fixture sets no text and the raise carries none, so this line comes from the component
  // itself.
  EXPECT_EQ(t.label->text(), "No video right now, try again soon");
  t.world.AdvanceSeconds(1.9);
  EXPECT_TRUE(t.toast->IsShown());
  t.world.AdvanceSeconds(0.2);
  EXPECT_FALSE(t.toast->IsShown());
  EXPECT_EQ(t.shows, 1);
  EXPECT_EQ(t.hides, 1);
}

// A player who taps again while the line is up reads it for the full time again, and
// the line does not flash in again.
TEST(ToastMessage, ARaiseWhileShownKeepsItUpLongerWithoutShowingItAgain) {
  ToastWorld t;
  t.channel->Raise();
  t.world.AdvanceSeconds(1.5);
  t.channel->Raise();
  // Now 3.0 s after the first raise but 1.5 s after the second. The second restarted the two
  // seconds, so the line goes at 3.5 s, within the next 0.6 s.
  t.world.AdvanceSeconds(1.5);
  EXPECT_TRUE(t.toast->IsShown());
  t.world.AdvanceSeconds(0.6);
  EXPECT_FALSE(t.toast->IsShown());
  EXPECT_EQ(t.shows, 1);
  EXPECT_EQ(t.hides, 1);
}

// A paused game (time scale 0, as under a full-screen ad) must not keep the line up.
TEST(ToastMessage, CountsRealTime) {
  ToastWorld t;
  t.world.SetTimeScale(0);
  t.channel->Raise();
  t.world.AdvanceSeconds(2.1);
  EXPECT_FALSE(t.toast->IsShown());
}

TEST(ToastMessage, ALeavingScreenTakesItsToastAlong) {
  ToastWorld t;
  t.channel->Raise();
  // Switching the object off hides the toast at once, with no time passed, and counts as its one
  // hide.
  t.toast->gameObject()->SetActive(false);
  EXPECT_FALSE(t.toast->IsShown());
  t.toast->gameObject()->SetActive(true);
  // Longer than the two seconds, so a timer left over from before would show up as a second hide.
  t.world.AdvanceSeconds(3);
  EXPECT_FALSE(t.toast->IsShown());
  EXPECT_EQ(t.hides, 1);
}

}  // namespace
