/*
 * Drives the components that open and close popups by pointer clicks, the Escape key and direct
 * calls, then reads the popup stack and the recorded event trace to see what happened. Stack
 * contents are listed bottom first. Queued input takes effect in the next world step, whereas a
 * direct call to a trigger acts at once unless the opener has a delay. Most tests share the world
 * and container that PopupTestWorld provides; the last one builds a bare world without a
 * container.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/Game/Popup/Base/BackWhenNoPopup.h"
#include "game/Game/Popup/Base/ButtonCloseLastPopup.h"
#include "game/Game/Popup/Base/CloseLastPopup.h"
#include "game/Game/Popup/Base/OpenZKPopup.h"
#include "game/Game/Popup/Base/PopupBackAction.h"
#include "game/Game/Popup/Base/QuickHidePopup.h"
#include "game/Game/Popup/Base/ZKPopupOpen.h"
#include "game/Utility/Logger/GameLogger.h"
#include "tests/game/Popup/PopupTestWorld.h"

using namespace popup_test;
using ZK_Popup::ZKPopupOpen;

namespace {

class PopupTriggersTest : public PopupTestWorld {
 protected:
  // The step between press and release lets a frame see the press. The release is still queued on
  // return, so a test that presses again steps or advances the world first.
  void PressBack() {
    auto& input = engine::Input::Of(*world);
    input.QueueKeyDown(engine::KeyCode::Escape);
    world->Step();
    input.QueueKeyUp(engine::KeyCode::Escape);
  }
  ZKPopupOpen* MakeOpener(const std::string& id, float delay) {
    auto* opener = world->CreateGameObject("Opener")->AddComponent<ZKPopupOpen>();
    opener->popupId = id;
    opener->delayedOpen = delay;
    return opener;
  }
};

struct BackKeyCase {
  const char* name;
  Ids shown;
  Ids stackAfter;
  // True whenever the key closed nothing: on an empty stack, and also when the top popup refuses.
  // A refusing popup lower down has no say.
  bool noPopupEvent;
};

class BackKeyTest : public PopupTriggersTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, ClosesOnlyAnAcceptingTopPopup) {
  const BackKeyCase& c = GetParam();
  ShowAll(c.shown);
  PressBack();
  EXPECT_EQ(Stack(), c.stackAfter);
  EXPECT_EQ(Count("no_popup"), c.noPopupEvent ? 1 : 0);
  world->Step();  // the key is still held: no second press
  EXPECT_EQ(Stack(), c.stackAfter);
}

// gtest builds the test names from the returned strings, so each case name must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BackKeyTest,
                         ::testing::Values(BackKeyCase{"EmptyStack", {}, {}, true},
                                           BackKeyCase{"TopRefuses", {"A", "refuse"}, {"A", "refuse"}, true},
                                           BackKeyCase{"TwoPopups", {"A", "B"}, {"A"}, false},
                                           BackKeyCase{
                                               "RefusingPopupBelowDoesNotMatter", {"refuse", "B"}, {"refuse"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTriggersTest, OpenerWithoutDelayShowsWithinTheClick) {
  for (float delay : {0.0f, -1.0f}) {
    // The second round needs a clean stack: with A left on top from the first, the check would
    // pass even if a negative delay opened nothing.
    container->HideAllPopups();
    ZKPopupOpen* opener = MakeOpener("A", delay);
    opener->OnPointerClick(engine::PointerEventData{});
    EXPECT_EQ(Stack(), (Ids{"A"})) << "delay " << delay;
  }
}

TEST_F(PopupTriggersTest, DelayedOpenerClickedTwiceShowsOnce) {
  // Clicks at 0 and 0.2 s come due at 0.5 and 0.7 s. The checks fall at 0.45 s, before either; at
  // 0.55 s, after the first; and at 0.85 s, after both.
  ZKPopupOpen* opener = MakeOpener("A", 0.5f);
  opener->OnPointerClick(engine::PointerEventData{});
  world->AdvanceSeconds(0.2);
  opener->In_Open_Popup();
  world->AdvanceSeconds(0.25);
  EXPECT_TRUE(Stack().empty()) << "still waiting";
  world->AdvanceSeconds(0.1);
  EXPECT_EQ(Stack(), (Ids{"A"}));
  world->AdvanceSeconds(0.3);  // the second routine finds A on top
  EXPECT_EQ(Stack(), (Ids{"A"}));
  EXPECT_EQ(Count("A.show"), 1);
}

TEST_F(PopupTriggersTest, DelayedOpenIsDroppedWhenTheOpenerIsDeactivated) {
  ZKPopupOpen* opener = MakeOpener("A", 0.5f);
  opener->OnPointerClick(engine::PointerEventData{});
  opener->gameObject()->SetActive(false);
  world->AdvanceSeconds(1.0);
  EXPECT_TRUE(Stack().empty());
}

TEST_F(PopupTriggersTest, OpenersWithAnEmptyIdDoNothing) {
  // Logging is on so that the missing line checked at the end means something.
  GameLogger::SetEnabled(true);
  MakeOpener("", 0)->OnPointerClick(engine::PointerEventData{});
  world->CreateGameObject("Open")->AddComponent<ZK_Popup::OpenZKPopup>()->OnOpenPopup();
  world->AdvanceSeconds(0.1);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(world->log().Contains("Popup Is Null")) << "the stack is not even asked";
}

TEST_F(PopupTriggersTest, OpenZKPopupShowsAtOnce) {
  auto* open = world->CreateGameObject("Open")->AddComponent<ZK_Popup::OpenZKPopup>();
  open->_popupId = "B";
  open->OnOpenPopup();
  EXPECT_EQ(Stack(), (Ids{"B"}));
}

TEST_F(PopupTriggersTest, ClosersHideOnlyTheTopPopup) {
  auto* closer = world->CreateGameObject("Close")->AddComponent<ZK_Popup::CloseLastPopup>();
  auto* button = world->CreateGameObject("CloseButton")->AddComponent<ZK_Popup::ButtonCloseLastPopup>();
  ShowAll({"A", "B", "C"});
  closer->OnCloseLastPopup();
  EXPECT_EQ(Stack(), (Ids{"A", "B"}));
  button->OnPointerClick(engine::PointerEventData{});
  EXPECT_EQ(Stack(), (Ids{"A"}));
  // Hiding with data and hiding all popups leave no container.hide entry, so this shows that the
  // button took the plain hide of a single popup.
  EXPECT_EQ(trace().back(), "container.hide");
}

TEST_F(PopupTriggersTest, TapsOnButtonsReachTheTriggersBesideThem) {
  engine::InstallUi(*world);
  auto* canvas = world->CreateGameObject("Canvas", nullptr, true)->AddComponent<engine::Canvas>();
  auto makeButton = [&](const char* name, float x) {
    engine::GameObject* go = world->CreateGameObject(name, canvas->transform(), true);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({x, 0});
    go->AddComponent<engine::Image>();
    go->AddComponent<engine::Button>();
    return go;
  };
  auto* opener = makeButton("Open", -300)->AddComponent<ZKPopupOpen>();
  opener->popupId = "B";
  makeButton("Close", 300)->AddComponent<ZK_Popup::ButtonCloseLastPopup>();
  container->Show("A");
  world->Step();

  auto tap = [&](engine::Vector2 at) {
    // Press and release go into the same frame, so a whole tap, and the open or close it triggers,
    // is done after one step.
    engine::Input::Of(*world).QueuePointerDown(at);
    engine::Input::Of(*world).QueuePointerUp(at);
    world->Step();
  };
  const engine::Vector2 centre = world->ScreenSize() * 0.5f;
  tap(centre + engine::Vector2{-300, 0});
  EXPECT_EQ(Stack(), (Ids{"A", "B"}));
  tap(centre + engine::Vector2{300, 0});
  EXPECT_EQ(Stack(), (Ids{"A"}));
}

TEST_F(PopupTriggersTest, APopupWithABackActionRunsItInsteadOfClosingAndTheScreenHearsOnlyAnEmptyStack) {
  auto* back = world->FindObjectOfType<QuickHidePopup>();
  ASSERT_NE(back, nullptr);
  // The screen behind the popups: its own back step runs only while no popup is shown.
  auto* screen = world->CreateGameObject("Screen")->AddComponent<ZK_Popup::BackWhenNoPopup>();
  int screenBack = 0;
  screen->_onBackEvent.AddListener([&] { ++screenBack; });
  // This event also fires when the top popup refuses to close, so it is In_Back that has to look
  // at the stack before running the screen's back step.
  back->_onNoPopupOpenEvent.AddListener([screen] { screen->In_Back(); });

  ShowAll({"A", "B"});
  int actions = 0;
  auto* action = container->LastPopup()->gameObject()->AddComponent<ZK_Popup::PopupBackAction>();
  action->_onBackEvent.AddListener([&] { ++actions; });
  PressBack();
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(Stack(), (Ids{"A", "B"})) << "the popup decides what back means on it";
  EXPECT_EQ(screenBack, 0);

  action->SetEnabled(false);  // a disabled action is no action: back closes as usual
  // Lets the queued release through, so that the next PressBack is a new press and not a key still
  // held.
  world->Step();
  PressBack();
  EXPECT_EQ(Stack(), (Ids{"A"}));

  ShowAll({"refuse"});
  world->Step();
  PressBack();
  EXPECT_EQ(Stack(), (Ids{"A", "refuse"}));
  EXPECT_EQ(screenBack, 0) << "a refusing popup keeps the screen behind it";

  // Unlike the back key, this takes the refusing popup off as well.
  container->HideAllPopups();
  world->AdvanceSeconds(1);
  ASSERT_EQ(container->LastPopup(), nullptr);
  PressBack();
  EXPECT_EQ(screenBack, 1);
}

TEST(PopupTriggersWithoutStack, TriggersReportTheMissingStackAndCarryOn) {
  app::RegisterAllTypes();
  engine::World world;
  engine::Input::Install(world);
  GameLogger::SetEnabled(true);
  auto* go = world.CreateGameObject("Triggers");
  auto* opener = go->AddComponent<ZKPopupOpen>();
  // The ids are filled in so that both openers get as far as looking for the container; with an
  // empty id they would stop before that.
  opener->popupId = "A";
  auto* open = go->AddComponent<ZK_Popup::OpenZKPopup>();
  open->_popupId = "A";
  auto* back = go->AddComponent<QuickHidePopup>();
  int noPopup = 0;
  back->_onNoPopupOpenEvent.AddListener([&] { ++noPopup; });

  opener->OnPointerClick(engine::PointerEventData{});
  open->OnOpenPopup();
  go->AddComponent<ZK_Popup::CloseLastPopup>()->OnCloseLastPopup();
  go->AddComponent<ZK_Popup::ButtonCloseLastPopup>()->OnPointerClick(engine::PointerEventData{});
  engine::Input::Of(world).QueueKeyDown(engine::KeyCode::Escape);
  world.Step();

  EXPECT_TRUE(world.log().Contains("ZK_Popup::ZKPopupContainer Not Found In Hierarchy"));
  EXPECT_EQ(noPopup, 1) << "no stack means no popup is open";
}

}  // namespace
