/*
 * Drives the wrong-answer popup, the star rating popup and the link-opening components through
 * small scenes and checks what a player would notice. The wrong popup runs on the shared popup
 * stack, where a trace of marks records the order of replays, shows and hides. The rating popup is
 * wired by hand and fed pointer positions, one frame each, and its result is read back from a
 * shared integer, the star colours and the rate button. Links go to an opener that records
 * addresses, so the tests can tell opened ones from refused ones.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/RectTransform.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/Game/Popup/Extend/OpenLink.h"
#include "game/Game/Popup/Extend/TermAndPolicyPopup.h"
#include "game/Game/Popup/Extend/WrongPopup.h"
#include "game/Game/RateUs/RateUsPopup.h"
#include "game/Game/RateUs/ReviewApp.h"
#include "tests/game/Popup/PopupTestWorld.h"
#include "tests/support/HeadlessWorld.h"

using namespace popup_test;

namespace {

// ---- wrong popup

class WrongPopupTest : public PopupTestWorld {
 protected:
  // Sets the reward flag and hooks the replay event before showing the popup, then empties the
  // trace, so a test sees only what its own action causes. The cast gives null if the top popup is
  // of another type, which is why callers assert the result first.
  WrongPopup* ShowWrong(bool rewardAvailable) {
    world->LoadAsset<BoolVariableSO>("Values/RewardAdsAvailable.json")->boolValue = rewardAvailable;
    auto* replay = world->LoadAsset<ZK_GameEvent::GameEventSO>("Events/ReplayLevel.json");
    replay->Subscribe(replayRecord);
    replayRecord->action = [this](const engine::Payload&) {
      // The stack is read at the moment the event is raised, so the mark itself proves whether the
      // popup was still open when the replay began.
      trace().push_back(Stack() == Ids{"wrong"} ? "replay(wrong on top)" : "replay");
    };
    container->Show("wrong");
    trace().clear();
    return dynamic_cast<WrongPopup*>(container->LastPopup());
  }
  ZK_GameEvent::GameEventDataPtr replayRecord = ZK_GameEvent::NewGameEventData();
};

TEST_F(WrongPopupTest, WithRewardAvailableSecondChanceTakesItsPlace) {
  WrongPopup* wrong = ShowWrong(true);
  ASSERT_NE(wrong, nullptr);
  wrong->OnShowSecondChance();
  EXPECT_EQ(Stack(), (Ids{"second_chance"}));
  // The wrong popup is fully hidden before its successor shows, so the two are never stacked
  // together.
  EXPECT_EQ(trace(), (Ids{"wrong.hide", "container.hide", "second_chance.show", "container.show"}));
}

TEST_F(WrongPopupTest, WithoutRewardTheLevelReplaysBeforeThePopupCloses) {
  WrongPopup* wrong = ShowWrong(false);
  ASSERT_NE(wrong, nullptr);
  wrong->OnShowSecondChance();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(trace(), (Ids{"replay(wrong on top)", "wrong.hide", "container.hide"}));
}

TEST_F(WrongPopupTest, MissingFilterReplaysInsteadOfLeavingThePlayerStuck) {
  WrongPopup* wrong = ShowWrong(true);
  ASSERT_NE(wrong, nullptr);
  // The flag was set to true above, so the replay expected here can only come from the missing
  // reference, not from a false value.
  wrong->_isRewardAdsAvailableFilter.Reset();
  wrong->OnShowSecondChance();
  EXPECT_TRUE(Stack().empty());
  EXPECT_EQ(trace().front(), "replay(wrong on top)");
}

// ---- rate us

// Five stars 2 units apart on the x axis. The screen and camera are chosen so screen
// pixels map to world units exactly (32 px per unit, origin at the screen centre).
class RateUsPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    engine::Input::Install(world);
    world.SetScreenSize({1024, 1024});
    auto* cam = world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    // An orthographic size of 16 is half the view height: 32 units over 1024 pixels gives the 32
    // pixels per unit that PointAt relies on.
    cam->SetOrthographicSize(16);
    count = std::make_unique<IntVariableSO>();

    popupObject = world.CreateGameObject("RateUs", nullptr, true);
    // Kept inactive while it is wired, so that enabling it in a test already finds the button, the
    // variable and the stars.
    popupObject->SetActive(false);
    popup = popupObject->AddComponent<RateUsPopup>();
    button = world.CreateGameObject("Rate", popupObject->transform(), true)->AddComponent<engine::Button>();
    popup->_buttonRate = button;
    // The popup gets a bare pointer; the fixture keeps ownership of the variable.
    popup->_countStarRate = count.get();
    for (int i = 0; i < 5; ++i) {
      auto* star = world.CreateGameObject("Star", popupObject->transform(), true)->AddComponent<engine::Image>();
      // Star i sits at x = -4 + 2i, so indices 0 to 4 are at -4, -2, 0, 2 and 4.
      star->transform()->SetPosition({-4.0f + 2.0f * static_cast<float>(i), 0, 0});
      popup->_arrStarLight.emplace_back(star);
    }
  }
  // Takes world units and queues the matching pixel, for example x = 2 becomes 512 + 64 = 576. The
  // step then runs one frame with that pointer position.
  void PointAt(float x, float y) {
    engine::Input::Of(world).QueuePointerMove({512 + 32 * x, 512 + 32 * y});
    world.Step();
  }
  // Counts the opaque stars and also fails on any colour other than white with alpha 1 or 0, so a
  // half-faded star cannot pass unnoticed.
  int Lit() const {
    int lit = 0;
    for (const auto& star : popup->_arrStarLight) {
      const engine::Color c = star->color();
      EXPECT_TRUE(c == (engine::Color{1, 1, 1, 1}) || c == (engine::Color{1, 1, 1, 0})) << "lit or fully clear";
      if (c.a == 1) ++lit;
    }
    return lit;
  }

  HeadlessWorld world;
  std::unique_ptr<IntVariableSO> count;
  engine::GameObject* popupObject = nullptr;
  RateUsPopup* popup = nullptr;
  engine::Button* button = nullptr;
};

TEST_F(RateUsPopupTest, EnablingClearsEveryStarAndTheButtonUntilTheFirstFrame) {
  count->intValue = 3;
  popupObject->SetActive(true);
  EXPECT_EQ(Lit(), 0);
  EXPECT_FALSE(button->interactable());
  PointAt(0, 10);  // far from every star: the stored choice shows
  // The stored value is a zero-based index, so 3 lights stars 0 to 3.
  EXPECT_EQ(Lit(), 4);
  EXPECT_TRUE(button->interactable());
}

struct StarCase {
  const char* name;
  int stored;
  float x, y;
  int index;  // stored afterwards
  bool rateButton;
};

class StarPickTest : public RateUsPopupTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarPickTest, PicksTheNearestStarWithinTheThreshold) {
  const StarCase& c = GetParam();
  count->intValue = c.stored;
  popupObject->SetActive(true);
  PointAt(c.x, c.y);
  EXPECT_EQ(count->intValue, c.index);
  // An index of -1 stands for no choice and lights nothing; otherwise the chosen star and those
  // before it are lit.
  EXPECT_EQ(Lit(), c.index + 1 > 0 ? c.index + 1 : 0);
  EXPECT_EQ(button->interactable(), c.rateButton);
}

// The threshold is inclusive: from the star at x = 4, a distance of 3 picks it and 3.0625 does
// not. At x = -1 the pointer is equally far from stars 1 and 2, and the lower index wins. Index 0
// lights one star but leaves the rate button off.
INSTANTIATE_TEST_SUITE_P(Cases, StarPickTest,
                         ::testing::Values(StarCase{"OnFourthStar", 0, 2, 0, 3, true},
                                           StarCase{"BeyondFirstStar", 3, -5, 0, 0, false},
                                           StarCase{"FarFromEveryStarKeepsTheChoice", 2, 0, 10, 2, true},
                                           StarCase{"JustOutsideTheThreshold", 1, 4, 3.0625f, 1, true},
                                           StarCase{"OnTheThreshold", 1, 4, 3, 4, true},
                                           StarCase{"HalfwayTiePicksTheLower", 4, -1, 0, 1, true},
                                           StarCase{"StoredBeyondTheLastStarIsCapped", 9, 0, 10, 4, true},
                                           StarCase{"StoredNegativeLightsNothing", -1, 0, 10, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateUsPopupTest, WithoutStarsNothingLightsAndTheButtonStaysOff) {
  popup->_arrStarLight.clear();
  count->intValue = 2;
  popupObject->SetActive(true);
  PointAt(0, 0);
  // The stored 2 is capped to the last valid index, which is -1 when the list is empty.
  EXPECT_EQ(count->intValue, -1);
  EXPECT_FALSE(button->interactable());
}

TEST_F(RateUsPopupTest, WithoutACameraTheChoiceStays) {
  world.Destroy(engine::Camera::main(world)->gameObject());
  // Lets a frame pass after the destroy request, so the popup is enabled in a scene with no camera
  // left.
  world.Step();
  count->intValue = 2;
  popupObject->SetActive(true);
  // With a camera this position picks index 3, so the unchanged 2 shows that picking was skipped.
  // The stars also stay as enabling left them, all clear.
  PointAt(2, 0);
  EXPECT_EQ(count->intValue, 2);
  EXPECT_EQ(Lit(), 0);
}

// On an overlay canvas the stars' world units are screen pixels: the pointer is compared
// there, with no camera in the scene at all.
TEST_F(RateUsPopupTest, OnAnOverlayCanvasStarsArePickedInScreenPixels) {
  world.Destroy(engine::Camera::main(world)->gameObject());
  auto* canvasObject = world.CreateGameObject("Popups", nullptr, true);
  canvasObject->AddComponent<engine::Canvas>();
  popupObject->transform()->SetParent(canvasObject->transform());
  for (size_t i = 0; i < popup->_arrStarLight.size(); ++i)
    engine::RectTransform::Of(popup->_arrStarLight[i]->transform())
        ->SetAnchoredPosition({-200.0f + 100.0f * static_cast<float>(i), 300});
  // Now in pixels: the stars are 100 apart, so a reach of 40 leaves gaps between neighbours where
  // nothing is picked.
  popup->_dstThreshold = 40;
  count->intValue = 0;
  popupObject->SetActive(true);
  world.Step();
  struct Case {
    size_t star;
    float dx;
    int index;
  };
  // The order matters. An offset of 30 is within reach of star 1, while 45 to the left of star 0
  // is out of reach and must keep the 1 stored by the case before.
  for (const Case c : {Case{3, 0, 3}, Case{1, 30, 1}, Case{0, -45, 1}}) {
    const engine::Vector3 at = popup->_arrStarLight[c.star]->transform()->position();
    engine::Input::Of(world).QueuePointerMove({at.x + c.dx, at.y});
    world.Step();
    EXPECT_EQ(count->intValue, c.index) << "star " << c.star << " dx " << c.dx;
    EXPECT_EQ(Lit(), c.index + 1);
    EXPECT_EQ(button->interactable(), c.index > 0);
  }
}

// ---- link openers

TEST(LinkOpenersTest, OpenTheirAddressesThroughThePlatformOpener) {
  app::RegisterAllTypes();
  HeadlessWorld world;
  auto* urls = dynamic_cast<engine::RecordingUrlOpener*>(&world.Get<engine::UrlOpener>());
  // Makes sure the headless world really uses the recording opener, since the checks below read
  // its lists.
  ASSERT_NE(urls, nullptr);
  auto* go = world.CreateGameObject("Links");
  auto* review = go->AddComponent<ReviewApp>();
  review->linkRateUsAndroid = "market://details?id=com.example.riddle";
  auto* terms = go->AddComponent<TermAndPolicyPopup>();
  terms->url = "https://example.com/terms";
  auto* link = go->AddComponent<OpenLink>();
  link->url = "javascript:alert(1)";

  review->OnRateUsClicked();
  terms->OnOpenLink();
  link->OnOpenLink();
  EXPECT_EQ(urls->opened(),
            (std::vector<std::string>{"market://details?id=com.example.riddle", "https://example.com/terms"}));
  EXPECT_EQ(urls->refused(), (std::vector<std::string>{"javascript:alert(1)"})) << "refused, not run";
}

TEST(LinkOpenersTest, TermsPanelOpenAndCloseRunTheirLists) {
  app::RegisterAllTypes();
  HeadlessWorld world;
  auto* terms = world.CreateGameObject("Terms")->AddComponent<TermAndPolicyPopup>();
  std::vector<std::string> calls;
  terms->_onOpenEvent.AddListener([&] { calls.push_back("open"); });
  terms->_onCloseEvent.AddListener([&] { calls.push_back("close"); });
  terms->Open();
  terms->Close();
  EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
}

}  // namespace
