/*
 * Drives the answer row through its event channels and checks which buttons show, how they are
 * scaled and which taps count. The fixture builds a row and holder by hand, wires five channels to
 * the row and runs one frame, in which three pooled buttons are made. Show raises the show channel
 * with a shared list of answers, Press taps a button, and the fixture's own subscriber on the
 * clicked channel records accepted taps. Each answer's response callback records its index as
 * well. Buttons are reused from stage to stage, so marks, hands and listeners can outlast a stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventSO.h"
#include "game/GameTypes.h"
#include "tests/support/HeadlessWorld.h"

using engine::GameObject;
using engine::World;
using ZK_GameEvent::GameEventSO;
using Answer = ButtonsAnswerContainer::ButtonAnswerData;
using Answers = std::vector<Answer>;

namespace {

std::filesystem::path FixtureOptions() { return std::string(RS_FIXTURES_DIR) + "/levels"; }

class AnswerRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app::RegisterAllTypes();
    answerClicked = Channel("AnswerClicked");
    show = Channel("ShowButtonsChoice");
    result = Channel("ResultAnswer");
    hint = Channel("HintButtonChoice");
    replay = Channel("ReplayLevel");
    secondChance = Channel("SecondChanceClicked");
    GameObject* tmpl = world.Get<engine::ContentLoader>().LoadTemplateAndReport("Buttons/ButtonAnswer.json");
    // On failure the newest log line is shown as the reason. The empty case is split off because
    // back() on an empty list is undefined.
    ASSERT_NE(tmpl, nullptr) << (world.log().lines().empty() ? "" : world.log().lines().back().text);

    GameObject* rowObject = world.CreateGameObject("Row", nullptr, true);
    // Kept inactive until the prefab, holder and channels are set, since the row subscribes and
    // makes its pool from these fields once it is active.
    rowObject->SetActive(false);
    GameObject* holderObject = world.CreateGameObject("Holder", rowObject->transform(), true);
    // This cast is unchecked. It relies on the holder having been created as a UI object, with a
    // RectTransform as its transform.
    holder = static_cast<engine::RectTransform*>(holderObject->transform());
    layout = holderObject->AddComponent<engine::HorizontalLayoutGroup>();
    // The layout must not resize the buttons, as the row fits them by scale. The spacing of 20 and
    // the paddings of 10 on either side enter the expected scales below.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetSpacing(20);
    layout->SetPadding({10, 10, 0, 0});
    row = rowObject->AddComponent<ButtonsAnswerContainer>();
    row->_btnAnswerPrefab = tmpl->GetComponent<ButtonAnswer>();
    row->_buttonsChoiceHolder = holder;
    row->_layoutGroup = layout;
    row->_onButtonAnswerClickedEvent = answerClicked;
    row->_onShowButtonsChoiceEvent = show;
    row->_onResultAnswerEvent = result;
    row->_onHintButtonChoiceEvent = hint;
    row->_onReplayLevelEvent = replay;
    rowObject->SetActive(true);
    SetHolderSize(1000, 300);
    world.Step();  // the pool is made on the row's first frame
    // Stops the setup here if the pool is missing, because the Button helper indexes it without a
    // range check.
    ASSERT_EQ(row->_lstButtonsChoice.size(), 3u);

    taps = ZK_GameEvent::NewGameEventData();
    // Stores accepted taps in order. The callback captures the fixture, which owns the world and
    // so outlives its use there.
    taps->action = [this](const engine::Payload& p) { tapped.push_back(p.As<ButtonAnswer>()); };
    answerClicked->Subscribe(taps);
  }

  GameEventSO* Channel(const std::string& name) { return world.LoadAsset<GameEventSO>("Events/" + name + ".json"); }
  // What the holder's size-change notifier does.
  void SetHolderSize(float w, float h) {
    // Changing the size does not inform the row in this setup, so its handler is called by hand.
    holder->SetSizeDelta({w, h});
    row->OnRectChangeButtonChoiceHolder();
  }
  // Makes the given number of answers with one marked right. A value of -1 for correct matches no
  // index and gives a stage without a right answer.
  std::shared_ptr<Answers> Stage(int count, int correct = 0) {
    auto answers = std::make_shared<Answers>(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      Answer& a = (*answers)[static_cast<size_t>(i)];
      a.IsCorrectAnswer = i == correct;
      // The index is captured by value, so a response reports its place in the stage and not the
      // loop's final count.
      a.Response.AddListener([this, i] { responses.push_back(i); });
    }
    return answers;
  }
  // Shares the list and does not copy it, so the row can hold the very object the test created.
  void Show(const std::shared_ptr<Answers>& answers) { show->Raise(engine::Payload::Share(answers)); }
  ButtonAnswer* Button(int i) const { return row->_lstButtonsChoice[static_cast<size_t>(i)].Get(); }
  void Press(int i) const { Button(i)->_buttonClicked->Press(); }
  // Lists each button's own active flag in pool order, whether or not its parents are active.
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto& b : row->_lstButtonsChoice) out.push_back(b->gameObject()->activeSelf());
    return out;
  }
  bool ChildActive(int i, const char* name) const {
    return Button(i)->transform()->Find(name)->gameObject()->activeSelf();
  }

  HeadlessWorld world{FixtureOptions()};
  GameEventSO *answerClicked = nullptr, *show = nullptr, *result = nullptr, *hint = nullptr, *replay = nullptr,
              *secondChance = nullptr;
  engine::RectTransform* holder = nullptr;
  engine::HorizontalLayoutGroup* layout = nullptr;
  ButtonsAnswerContainer* row = nullptr;
  ZK_GameEvent::GameEventDataPtr taps;
  std::vector<ButtonAnswer*> tapped;
  std::vector<int> responses;
};

TEST_F(AnswerRowTest, PoolIsMadeOnceUnderTheHolderAndStartsHidden) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Button(i)->transform()->parent(), holder);
    EXPECT_EQ(Button(i)->transform()->GetSiblingIndex(), i);
  }
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  // The size of the button template, 300 by 200, is what the scales in the next test are divided
  // by.
  EXPECT_FLOAT_EQ(row->_widthButtonChoice, 300);
  EXPECT_FLOAT_EQ(row->_heightButtonChoice, 200);
  // A second frame must not make another three buttons.
  world.Step();
  EXPECT_EQ(holder->childCount(), 3);
}

TEST_F(AnswerRowTest, ButtonsAreScaledToFitTheHolder) {
  struct Case {
    float width, height;
    int answers;
    float scale;
  };
  // The scale is the smaller of two ratios: the width left after paddings and gaps over 300 per
  // button, and the height over 200. For 1000x300 with two answers the width gives 960 / 600 = 1.6
  // and the height gives 300 / 200 = 1.5, so 1.5 is used. Three answers have two gaps, hence 40 +
  // 20 taken off.
  const Case cases[] = {
      {1000, 300, 3, (1000.0f - (40.0f + 20.0f)) / 900.0f},  // 1.0444..: the width is the limit
      {400, 300, 1, (400.0f - 20.0f) / 300.0f},              // one answer: only the paddings
      {1000, 300, 2, 1.5f},                                  // the height is the limit
      {3000, 600, 2, 3.0f},                                  // no upper clamp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", answers " + std::to_string(c.answers));
    // The size has to be set before the show, because the buttons are scaled for the size known at
    // that time.
    SetHolderSize(c.width, c.height);
    Show(Stage(c.answers));
    for (int i = 0; i < c.answers; ++i) {
      const engine::Vector3 s = Button(i)->transform()->localScale();
      EXPECT_FLOAT_EQ(s.x, c.scale);
      EXPECT_FLOAT_EQ(s.y, c.scale);
      EXPECT_FLOAT_EQ(s.z, c.scale);
    }
  }
  EXPECT_NEAR((1000.0f - 60.0f) / 900.0f, 1.0444f, 1e-4f);
}

TEST_F(AnswerRowTest, OneTapIsTakenHidesTheOthersAndFurtherTapsAreIgnored) {
  auto answers = Stage(3, 2);
  Show(answers);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  // Answer 2 is the right one, so this is a wrong tap. It is accepted like any other: the row does
  // not judge at this point.
  Press(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(tapped, std::vector<ButtonAnswer*>{Button(1)});
  EXPECT_EQ(responses, std::vector<int>{1});
  EXPECT_TRUE(Button(1)->_isSelected);
  EXPECT_EQ(row->_buttonAnswerClicked.Get(), Button(1));

  // The tapped button is still visible and can be pressed, so it is the row's state that refuses
  // the second tap.
  Press(1);
  EXPECT_EQ(tapped.size(), 1u) << "a second tap is not an answer";
  EXPECT_EQ(responses, std::vector<int>{1});
  EXPECT_FALSE(Button(1)->GetButtonChoiceData().IsCorrectAnswer);
}

TEST_F(AnswerRowTest, ResultFiresTheTappedButtonsRightOrWrongCallbacks) {
  struct Case {
    int tap;
    const char* mark;
    const char* notMark;
  };
  for (Case c : {Case{0, "correctMark", "wrongMark"}, Case{2, "wrongMark", "correctMark"}}) {
    SCOPED_TRACE(c.mark);
    // The marks are cleared by hand because the second case reuses the same buttons.
    for (int i = 0; i < 3; ++i) {
      Button(i)->transform()->Find("correctMark")->gameObject()->SetActive(false);
      Button(i)->transform()->Find("wrongMark")->gameObject()->SetActive(false);
    }
    Show(Stage(3, 0));
    Press(c.tap);
    // The payload is an empty list on purpose: the verdict must come from the data of the tapped
    // button and not from what the result carries.
    result->Raise(engine::Payload::Share(std::make_shared<Answers>()));
    EXPECT_TRUE(ChildActive(c.tap, c.mark));
    EXPECT_FALSE(ChildActive(c.tap, c.notMark));
  }
}

TEST_F(AnswerRowTest, AResultBeforeAnyTapDoesNothing) {
  Show(Stage(3, 0));
  // No button has been taken, so there is none to mark. The raise must pass without touching any
  // of them.
  result->Raise();
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(ChildActive(i, "correctMark"));
    EXPECT_FALSE(ChildActive(i, "wrongMark"));
  }
}

TEST_F(AnswerRowTest, AShorterStageHidesTheRestOfThePool) {
  // The stage before's tapped last button stays up through its result; the next, shorter
  // stage must not keep it, cut off by the row and deaf to taps.
  Show(Stage(3, 2));
  // Button 2 is tapped so that it is the one still standing, outside the two answers of the next
  // stage.
  Press(2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  Show(Stage(2));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
  // An empty list is a valid stage, unlike the wrong payloads tested further down: it hides the
  // whole row.
  Show(std::make_shared<Answers>());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "no answers: a clean row";
  Show(Stage(2));
  Press(1);
  EXPECT_EQ(tapped.back(), Button(1)) << "the new setup takes a tap again";
  EXPECT_EQ(holder->childCount(), 3) << "showing reuses the pool";
}

TEST_F(AnswerRowTest, AdFaceWithAVideoAnswersOnlyOnceTheVideoIsWatched) {
  for (bool otherFirst : {false, true}) {
    SCOPED_TRACE(otherFirst ? "another answer taken while waiting" : "video watched");
    auto answers = Stage(2, 1);
    (*answers)[1].IsRewardVideo = true;
    Show(answers);
    int videos = 0;
    // The button is pooled and kept for the second pass, while the counter is local to one pass.
    // Without this, the earlier listener would still run and write to a counter that no longer
    // exists.
    Button(1)->_onWatchRewardAdsEvent.RemoveAllListeners();
    Button(1)->_onWatchRewardAdsEvent.AddListener([&] { ++videos; });
    // The first pass leaves its tap and response behind, so both lists are emptied before the
    // second.
    tapped.clear();
    responses.clear();
    Press(1);
    EXPECT_EQ(videos, 1);
    EXPECT_TRUE(tapped.empty()) << "nothing is counted before the video";
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(ChildActive(1, "ads"));
    // The button remembers that it waits. That is what lets the later call count as an answer, and
    // the tap itself is withheld until then.
    EXPECT_TRUE(Button(1)->IsWaitingRewardAds());
    Press(1);  // no video could play: the face asks again
    EXPECT_EQ(videos, 2);
    EXPECT_TRUE(tapped.empty());
    if (otherFirst) {
      // Taking the plain answer ends the stage and hides the waiting button, so the video's late
      // end must find nothing left to answer.
      Press(0);
      Button(1)->OnRewardAdsWatched();
      EXPECT_EQ(tapped, (std::vector<ButtonAnswer*>{Button(0)})) << "the late video reveals nothing";
      EXPECT_FALSE(Button(1)->gameObject()->activeSelf());
      continue;
    }
    Button(1)->OnRewardAdsWatched();
    EXPECT_EQ(tapped, (std::vector<ButtonAnswer*>{Button(1)}));
    EXPECT_EQ(responses, (std::vector<int>{1}));
    EXPECT_TRUE(ChildActive(1, "normal")) << "the answer's picture is revealed";
    EXPECT_FALSE(ChildActive(1, "ads"));
    // The wait ended with the first call, so a repeated one is ignored.
    Button(1)->OnRewardAdsWatched();
    EXPECT_EQ(tapped.size(), 1u) << "one video, one answer";
  }
}

TEST_F(AnswerRowTest, RewardVideoAnswerShowsTheAdFaceUntilTapped) {
  auto answers = Stage(2);
  (*answers)[1].IsRewardVideo = true;
  Show(answers);
  EXPECT_FALSE(Button(0)->IsWatchRewardAds());
  EXPECT_TRUE(ChildActive(0, "normal"));
  EXPECT_FALSE(ChildActive(0, "ads"));
  EXPECT_TRUE(Button(1)->IsWatchRewardAds());
  EXPECT_FALSE(ChildActive(1, "normal"));
  EXPECT_TRUE(ChildActive(1, "ads"));
  Press(1);
  // The flag drops with the tap although the ad picture stays, so the visible face cannot be used
  // to tell the state.
  EXPECT_FALSE(Button(1)->IsWatchRewardAds());
  EXPECT_TRUE(ChildActive(1, "ads")) << "the faces are not switched back";
}

TEST_F(AnswerRowTest, HintPointsAtTheRightAnswer) {
  Show(Stage(3, 1));
  hint->Raise();
  EXPECT_FALSE(ChildActive(0, "hand"));
  EXPECT_TRUE(ChildActive(1, "hand"));
  EXPECT_FALSE(ChildActive(2, "hand"));
  Press(0);
  EXPECT_TRUE(ChildActive(1, "hand")) << "tapping another button leaves the hand as it was";

  // A new setup with the same right answer, so the hand left over from before can be seen to
  // survive it.
  Show(Stage(3, 1));
  EXPECT_TRUE(ChildActive(1, "hand")) << "setup does not touch the hand";
  // Tapping the button that the hand points at is what takes it away.
  Press(1);
  EXPECT_FALSE(ChildActive(1, "hand"));
}

TEST_F(AnswerRowTest, HintWithoutAReachableRightAnswerShowsNothing) {
  // Raised before any stage, when the row has no answers to search.
  hint->Raise();  // nothing shown yet
  Show(Stage(3, -1));
  hint->Raise();
  // The right answer has index 3, but the pool ends at index 2, so there is no button to point at.
  auto beyond = Stage(4, 3);
  Show(beyond);
  hint->Raise();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ChildActive(i, "hand"));
}

TEST_F(AnswerRowTest, SurplusAnswersBeyondThePoolAreNotShown) {
  SetHolderSize(1000, 300);
  Show(Stage(5, 4));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  // Three buttons count, not five: 940 / 900 is about 1.04, while five would give (1000 - 100) /
  // 1500 = 0.6.
  EXPECT_FLOAT_EQ(Button(0)->transform()->localScale().x, (1000.0f - 60.0f) / 900.0f) << "scaled for the buttons shown";
  Press(2);
  EXPECT_EQ(responses, std::vector<int>{2});
}

TEST_F(AnswerRowTest, ReplayHidesEveryButtonIncludingTheTappedOne) {
  // The right answer is tapped here; a replay must clear even the button that a tap leaves
  // standing.
  Show(Stage(3));
  Press(0);
  replay->Raise();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(AnswerRowTest, SecondChanceRestoresTheButtonButTapsWaitForTheNextShow) {
  Show(Stage(3, 0));
  Press(2);
  result->Raise();
  ASSERT_TRUE(ChildActive(2, "wrongMark"));
  // Turned off by hand, so that the check after the second chance shows a real change back.
  Button(2)->_buttonClicked->SetInteractable(false);

  // This channel is not among the five wired to the row, so the restoring is not the row's work.
  // The row still holds its taken answer, and that is why the next tap does not count.
  secondChance->Raise();
  EXPECT_TRUE(Button(2)->_buttonClicked->interactable());
  EXPECT_FALSE(ChildActive(2, "wrongMark")) << "return-to-default callbacks ran";
  Press(2);
  EXPECT_EQ(tapped.size(), 1u);

  // A new show clears the taken answer, after which the same button counts again.
  Show(Stage(3, 0));
  Press(2);
  EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(AnswerRowTest, ADisabledRowStillHandlesTapsAndResultsButNotShows) {
  Show(Stage(3, 0));
  // Disabling splits the subscriptions: show, hint and replay fall silent, while taps and results
  // are still handled.
  row->SetEnabled(false);
  Show(Stage(1));
  hint->Raise();
  // Still three buttons, so the one-answer stage raised while disabled was ignored.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(ChildActive(0, "hand"));

  Press(0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  result->Raise();
  EXPECT_TRUE(ChildActive(0, "correctMark"));
  replay->Raise();
  // The replay was ignored as well, and the tapped button stays up until the row is enabled again.
  EXPECT_TRUE(Button(0)->gameObject()->activeSelf());

  row->SetEnabled(true);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false})) << "enabling hides the row";
}

TEST_F(AnswerRowTest, ShowSkinsTheButtonAndIgnoresWrongData) {
  auto sprite = engine::Sprite::Make("Art/apple.png", 64, 64);
  auto answers = Stage(1);
  (*answers)[0].Icon = sprite.get();
  Show(answers);
  EXPECT_EQ(Button(0)->_icon->sprite(), sprite.get());
  // Compares addresses: the row keeps the list it was sent and makes no copy.
  EXPECT_EQ(row->_arrButtonsChoiceData.get(), answers.get());

  // Hides the row first, so that a wrong payload taken for a stage would show up as visible
  // buttons.
  replay->Raise();
  // Three kinds of bad data follow each other: no payload, a number, and a pointer to an unrelated
  // type. None may change the row, and the last valid list stays in place.
  show->Raise();
  show->Raise(engine::Payload::Copy(42));
  show->Raise(engine::Payload(row));
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(row->_arrButtonsChoiceData.get(), answers.get());
}

TEST_F(AnswerRowTest, SetProgressStoresTheIndex) {
  // 4 lies beyond the pool of three, and it is stored unchanged: the value is not checked against
  // the buttons.
  row->SetProgress(4);
  EXPECT_EQ(row->currentIndex, 4);
}

}  // namespace
