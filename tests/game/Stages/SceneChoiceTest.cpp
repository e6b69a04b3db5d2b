// The stage kinds that are played in the scene, on the shipped templates: the example
// levels of tests/fixtures/stage-kinds laid over the shipped content and played headless,
// with taps and drags fed to the input as a finger would make them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Events/GameEventSO.h"
#include "game/Game/Popup/Base/ZKPopupContainer.h"
#include "game/Game/Stages/QuestionWordChoice.h"
#include "game/Game/Stages/SceneChoice.h"
#include "game/Game/Stages/SceneDragAsideChoice.h"
#include "game/Game/Stages/SceneDragOntoChoice.h"
#include "game/GameQueries.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A test starts a level with Play, lets the asking pass with WaitForAnswers, then moves the
// pointer and reads `given`, which the listener set up in Play fills. The content folder is shared
// by the suite, while the host and the recorded answers belong to one test.
class SceneChoiceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = testsupport::MakeTempFolder("rs_stage_kinds");
    fs::copy(RS_CONTENT_DIR, root / "content", fs::copy_options::recursive);
    // The examples go in second and replace files of the same path. Without overwrite_existing the
    // copy would throw at the first file that both trees hold.
    fs::copy(fs::path(RS_FIXTURES_DIR) / "stage-kinds/content", root / "content",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  static void TearDownTestSuite() { testsupport::RemoveFolder(root); }

  // Plays the example level at `index` up to the moment its stage takes answers.
  void Play(int index) {
    std::string error;
    // The folder name carries the index and the test's name, so tests that play the same level,
    // and the one test that plays four in a row, each get save data of their own under the shared
    // root.
    const std::string data = (root / ("data-" + std::to_string(index) + "-" +
                                      ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                                 .string();
    host = StartHeadlessGame({"--headless", "--content", (root / "content").string(), "--data", data, "--fresh-data",
                              "--scene", "Scenes/Home.json"},
                             error);
    ASSERT_TRUE(host) << error;
    world().log().SetEcho(false);
    // Written before the tap on PlayButton, because the level that the tap opens is chosen by this
    // value.
    ASSERT_TRUE(game::SetValueAsset(world(), "Values/CurLevelIndex.json", std::to_string(index), error)) << error;
    world().AdvanceSeconds(0.2);
    TapAt(Screen("Canvas/Home/PlayButton"));
    // Answers the stage gives, in order, whoever gives them.
    clicks = ZK_GameEvent::NewGameEventData();
    // The listener only appends, so the size of `given` is the number of answers and its order is
    // the order they came in. Whatever is raised before the subscription below is not recorded.
    clicks->action = [this](const engine::Payload& p) { given.push_back(p.As<ButtonAnswer>()); };
    world().LoadAsset<ZK_GameEvent::GameEventSO>("Events/AnswerClicked.json")->Subscribe(clicks);
  }
  engine::World& world() { return host->world(); }
  // EXPECT does not end the test, so a missing object is reported with its path and null still
  // comes back. Screen, AnswerOf and Active test for that null.
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* go = world().FindByPath(path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  // Where an object's centre is on screen (through its canvas's camera, or the main one).
  engine::Vector2 Screen(const std::string& path) {
    engine::GameObject* go = Find(path);
    if (!go) return {};
    return ScreenOf(go, go->transform()->position());
  }
  // The object only decides which camera applies, and `at` may be any point in the world, so a
  // drag can aim at a place where the object is not yet. On an overlay canvas positions are screen
  // pixels already and need no camera.
  engine::Vector2 ScreenOf(engine::GameObject* go, engine::Vector3 at) {
    const engine::Canvas* canvas = engine::Canvas::Enclosing(go);
    if (canvas && canvas->rootCanvas()->isOverlay()) return {at.x, at.y};
    engine::Camera* cam = canvas ? canvas->rootCanvas()->viewCamera() : engine::Camera::main(world());
    const engine::Vector3 p = cam->WorldToScreenPoint(at);
    return {p.x, p.y};
  }
  // Press and release are queued on either side of a Step, so they land in different frames and
  // the game sees a whole tap.
  void TapAt(engine::Vector2 at) {
    auto& input = engine::Input::Of(world());
    input.QueuePointerMove(at);
    input.QueuePointerDown(at);
    world().Step();
    input.QueuePointerUp(at);
    world().Step();
  }
  void Tap(const std::string& path) { TapAt(Screen(path)); }
  // Steps until the input queue is used up and then once more, so the drag, its release included,
  // is over when this returns.
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    auto& input = engine::Input::Of(world());
    input.QueueDrag(from, to, 6);
    while (input.queuedCount() > 0) world().Step();
    world().Step();
  }
  // Long enough for the stage to finish asking and show its answers. It is needed after Play, and
  // again after a second chance, before an answer counts.
  void WaitForAnswers() { world().AdvanceSeconds(2.5); }
  ButtonAnswer* AnswerOf(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go ? go->GetComponent<ButtonAnswer>() : nullptr;
  }
  // Asks about the whole hierarchy, so an object under a hidden parent counts as hidden. A missing
  // one fails the test and counts as hidden too.
  bool Active(const std::string& path) {
    engine::GameObject* go = Find(path);
    return go && go->activeInHierarchy();
  }
  // Raises the hint's event directly, so no hint button has to be on screen.
  void Hint() { world().LoadAsset<ZK_GameEvent::GameEventSO>("Events/HintButtonChoice.json")->Raise(); }

  static inline fs::path root;
  std::unique_ptr<app::ScriptHost> host;
  ZK_GameEvent::GameEventDataPtr clicks;
  // The components belong to the host's world, so these pointers are good only as long as `host`
  // lives.
  std::vector<ButtonAnswer*> given;
};

// Path prefixes of example levels 0 to 3, in this order. They end in a slash, so a test just
// appends the object's name.
const std::string kTap = "KindTap(Clone)/Stage1/";
const std::string kAside = "KindDragAside(Clone)/Stage1/";
const std::string kOnto = "KindDragOnto(Clone)/Stage1/";
const std::string kWord = "KindWord(Clone)/Stage1/";

TEST_F(SceneChoiceTest, TapTakesOneAnswerOnlyOnceTheStageShowsItsAnswers) {
  ASSERT_NO_FATAL_FAILURE(Play(0));
  // The stage is on screen by now but has not shown its answers, so the tap on the right thing
  // must be ignored.
  world().AdvanceSeconds(0.3);
  Tap(kTap + "Bird/Hit");
  EXPECT_TRUE(given.empty()) << "the question is still being asked";
  WaitForAnswers();
  TapAt({5, 5});
  EXPECT_TRUE(given.empty()) << "a tap on nothing answers nothing";
  Hint();
  EXPECT_TRUE(Active(kTap + "Bird/Hit/Hand"));
  EXPECT_FALSE(Active(kTap + "Fish/Hit/Hand"));
  Tap(kTap + "Fish/Hit");
  ASSERT_EQ(given, (std::vector<ButtonAnswer*>{AnswerOf(kTap + "Fish/Hit")})) << "a wrong thing gives its answer";
  EXPECT_FALSE(Active(kTap + "Bird/Hit/Hand")) << "the hint goes with the answer";
  // During the reveal nothing else is taken, the tapped thing included.
  Tap(kTap + "Bird/Hit");
  Tap(kTap + "Fish/Hit");
  world().AdvanceSeconds(0.2);
  Tap(kTap + "Bird/Hit");
  EXPECT_EQ(given.size(), 1u);
  world().AdvanceSeconds(0.2);
  // A mark is hidden by a local scale of 0, so after the reveal has begun the tapped thing's mark
  // is above 0 while the other's is still exactly 0.
  EXPECT_GT(Find(kTap + "Fish/WrongMark")->transform()->localScale().x, 0) << "the result marks the thing";
  EXPECT_EQ(Find(kTap + "Bird/RightMark")->transform()->localScale().x, 0);
}

TEST_F(SceneChoiceTest, DragAsideUncoversOnlyWhenMovedFarEnough) {
  ASSERT_NO_FATAL_FAILURE(Play(1));
  WaitForAnswers();
  engine::GameObject* cup1 = Find(kAside + "Cup1/Cover");
  engine::GameObject* cup2 = Find(kAside + "Cup2/Cover");
  // Both places are noted before the first drag, since the slide back and the second chance are
  // measured against them.
  const engine::Vector3 home1 = cup1->transform()->position();
  const engine::Vector3 home2 = cup2->transform()->position();
  // The distance is read from the component, so the drags stay right if the template's value
  // changes. With a distance of 2, the short drag is 2 x 0.6 = 1.2 units and the long ones are 2 x
  // 1.5 = 3.
  const auto* aside = cup1->GetComponent<SceneDragAsideChoice>();
  // Short of the distance: the cup slides back and nothing is answered.
  Drag(Screen(kAside + "Cup1/Cover"), ScreenOf(cup1, home1 + engine::Vector3{aside->_revealDistance * 0.6f, 0, 0}));
  EXPECT_TRUE(given.empty());
  world().AdvanceSeconds(0.5);
  EXPECT_NEAR(cup1->transform()->position().x, home1.x, 1e-3);
  // A tap is no drag.
  Tap(kAside + "Cup2/Cover");
  EXPECT_TRUE(given.empty());
  // Far enough: it stays aside and answers (a rock was under it: wrong).
  const engine::Vector3 away = home1 + engine::Vector3{0, aside->_revealDistance * 1.5f, 0};
  Drag(Screen(kAside + "Cup1/Cover"), ScreenOf(cup1, away));
  ASSERT_EQ(given, (std::vector<ButtonAnswer*>{AnswerOf(kAside + "Cup1/Cover")}));
  EXPECT_FALSE(given.front()->GetButtonChoiceData().IsCorrectAnswer);
  // During the reveal another cup moved far goes back and answers nothing.
  Drag(Screen(kAside + "Cup2/Cover"), ScreenOf(cup2, home2 + engine::Vector3{0, aside->_revealDistance * 1.5f, 0}));
  world().AdvanceSeconds(0.5);
  EXPECT_EQ(given.size(), 1u);
  EXPECT_NEAR(cup2->transform()->position().y, home2.y, 1e-3);
  // The tolerance is wider than for the cups that went home, since this cup was carried here by a
  // pointer that moves in screen pixels.
  EXPECT_NEAR(cup1->transform()->position().y, away.y, 0.05) << "the uncovered one stays aside";
  // The second chance puts the cup back, and the stage takes an answer again once it has
  // shown its answers again: the mouse is under the middle cup.
  world().AdvanceSeconds(1.5);
  // The wrong answer has to have brought up its popup before the second chance can be played out
  // below.
  ASSERT_EQ(game::PopupOnTop(world()), "wrong");
  ZK_Popup::ZKPopupContainer::Instance()->HideAllPopups();  // as the second chance's video does
  world().LoadAsset<ZK_GameEvent::GameEventSO>("Events/SecondChanceClicked.json")->Raise();
  world().AdvanceSeconds(0.5);
  EXPECT_NEAR(cup1->transform()->position().y, home1.y, 1e-3);
  // The cup must count as closed again and not merely stand in its old place.
  EXPECT_FALSE(cup1->GetComponent<SceneDragAsideChoice>()->IsOpen());
  WaitForAnswers();
  Drag(Screen(kAside + "Cup2/Cover"), ScreenOf(cup2, home2 + engine::Vector3{0, aside->_revealDistance * 1.5f, 0}));
  // The first, wrong answer stays in the list, so the second chance's answer is at index 1.
  ASSERT_EQ(given.size(), 2u);
  EXPECT_EQ(given[1], AnswerOf(kAside + "Cup2/Cover"));
  EXPECT_TRUE(given[1]->GetButtonChoiceData().IsCorrectAnswer);
}

TEST_F(SceneChoiceTest, DragOntoAnswersWithTheTargetItIsDroppedOn) {
  ASSERT_NO_FATAL_FAILURE(Play(2));
  WaitForAnswers();
  engine::GameObject* fish = Find(kOnto + "Fish/Item");
  const engine::Vector3 home = fish->transform()->position();
  // The hint marks both ends of the drag, the thing to take and the place to drop it.
  Hint();
  EXPECT_TRUE(Active(kOnto + "Fish/Item/Hand"));
  EXPECT_TRUE(Active(kOnto + "Cat/Area/Hand")) << "the right target shows where to";
  EXPECT_FALSE(Active(kOnto + "Dog/Area/Hand"));
  // Dropped where no target is (the presenter): home again, no answer.
  Drag(Screen(kOnto + "Fish/Item"), Screen(kOnto + "Presenter"));
  world().AdvanceSeconds(0.5);
  EXPECT_TRUE(given.empty());
  EXPECT_NEAR(fish->transform()->position().x, home.x, 1e-3);
  EXPECT_NEAR(fish->transform()->position().y, home.y, 1e-3);
  Drag(Screen(kOnto + "Fish/Item"), Screen(kOnto + "Dog/Area"));
  // The answer comes from the ButtonAnswer on the target and not from the dragged fish, so the
  // drop decides which answer is given.
  EXPECT_EQ(given, (std::vector<ButtonAnswer*>{AnswerOf(kOnto + "Dog/Area")}));
  EXPECT_FALSE(Active(kOnto + "Cat/Area/Hand"));
  world().AdvanceSeconds(0.5);
  const engine::Vector3 dog = Find(kOnto + "Dog/Area")->transform()->position();
  EXPECT_NEAR(fish->transform()->position().x, dog.x, 1e-3) << "it settles on the target";
  // Screen reads the fish's place at the time of the call, so this drag starts on the dog, where
  // the fish now lies.
  Drag(Screen(kOnto + "Fish/Item"), Screen(kOnto + "Cat/Area"));
  EXPECT_EQ(given.size(), 1u) << "one answer per stage";
}

TEST_F(SceneChoiceTest, AWordOfTheQuestionIsTheAnswer) {
  ASSERT_NO_FATAL_FAILURE(Play(3));
  WaitForAnswers();
  auto* line = Find(kWord + "QuestionCanvas/Question/Words")->GetComponent<QuestionWordChoice>();
  ASSERT_NE(line, nullptr);
  // The words are looked up through SceneAnswers and not by path, and the test needs just two of
  // them, one right and one wrong.
  std::vector<game::SceneAnswer> answers = game::SceneAnswers(world());
  ASSERT_EQ(answers.size(), 2u);
  // The list's order is not relied on. If the first entry is correct it is `right` and the second
  // is `wrong`, otherwise the other way round.
  engine::GameObject* right = answers[0].correct ? answers[0].press : answers[1].press;
  engine::GameObject* wrong = answers[0].correct ? answers[1].press : answers[0].press;
  // Pressed on one word, let go on another: no choice.
  auto& input = engine::Input::Of(world());
  // TapAt presses and releases at one point, so a press that ends on another word has to be queued
  // by hand.
  input.QueuePointerMove(ScreenOf(wrong, wrong->transform()->position()));
  input.QueuePointerDown(ScreenOf(wrong, wrong->transform()->position()));
  world().Step();
  input.QueuePointerUp(ScreenOf(right, right->transform()->position()));
  world().Step();
  EXPECT_TRUE(given.empty());
  TapAt(ScreenOf(right, right->transform()->position()));
  ASSERT_EQ(given.size(), 1u);
  EXPECT_TRUE(given[0]->GetButtonChoiceData().IsCorrectAnswer);
  TapAt(ScreenOf(wrong, wrong->transform()->position()));
  EXPECT_EQ(given.size(), 1u);
  world().AdvanceSeconds(0.5);
  // Colours are compared exactly, so the word must have reached its final colour within the half
  // second above.
  EXPECT_EQ(right->GetComponent<engine::Image>()->color(), line->_rightColor) << "the chosen word shows the result";
}

TEST_F(SceneChoiceTest, TheRightAnswerCanBeGivenForThePlayerOnceOfEveryKind) {
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE("example level " + std::to_string(index));
    ASSERT_NO_FATAL_FAILURE(Play(index));
    world().AdvanceSeconds(0.3);
    // Taps, both drags and words are all found through their common type SceneChoice, so the same
    // checks serve the four levels.
    std::vector<SceneChoice*> things = world().FindObjectsOfType<SceneChoice>();
    ASSERT_FALSE(things.empty());
    for (SceneChoice* t : things) EXPECT_FALSE(t->GiveRightAnswer()) << "nothing is given before the answers show";
    WaitForAnswers();
    int holders = 0;
    for (SceneChoice* t : things) holders += t->HoldsRightAnswer() ? 1 : 0;
    EXPECT_EQ(holders, 1) << "one thing holds the right answer";
    int givenBy = 0;
    // Every thing is asked in turn, but only the holder of the right answer may return true, so
    // the sum is 1 and one answer is recorded.
    for (SceneChoice* t : things) givenBy += t->GiveRightAnswer() ? 1 : 0;
    EXPECT_EQ(givenBy, 1);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_TRUE(given[0]->GetButtonChoiceData().IsCorrectAnswer);
    for (SceneChoice* t : things) EXPECT_FALSE(t->GiveRightAnswer()) << "one answer per stage";
    // Emptied while the world still exists, because the pointers would dangle once the host is
    // gone.
    given.clear();
    // Assigning a new host in Play would free the old one only after the new game had started, so
    // two worlds would be alive at once.
    host.reset();
  }
}

// FindAnswer reports the zero-based index of the first matching word and the number of words
// matched, or -1 and 0 when there is no match.
TEST(QuestionWordsTest, TheAnswerIsFoundAmongTheWordsWithoutCaseOrPunctuation) {
  struct Case {
    const char* line;
    const char* answer;
    int first, count;
  };
  // In "Tap the moon, not the sun" the words count from 0, so "the" stands at 1 and 4. Only the
  // one at 4 is followed by "sun", which gives 4 and 2. An answer longer than the line, or one
  // with nothing left after its punctuation is dropped, matches nowhere.
  const Case cases[] = {
      {"Which word is spelt wrong in this sentense?", "sentense", 7, 1},
      {"Which word is spelt wrong in this sentense?", "SENTENSE!", 7, 1},
      {"Tap the moon, not the sun", "the sun", 4, 2},
      {"  spaced   out  words ", "out", 1, 1},
      {"No such word here", "missing", -1, 0},
      {"Too short", "too short by far", -1, 0},
      {"Only punctuation", "?!", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + std::string(" / ") + c.answer);
    // Both start at 0, so an expected -1 has to be written by the call.
    int first = 0, count = 0;
    QuestionWordChoice::FindAnswer(QuestionWordChoice::SplitWords(c.line), c.answer, first, count);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(count, c.count);
  }
  // Both words have three letters at the same size, so the estimate must go by the letters' shapes
  // and not just their number.
  EXPECT_LT(QuestionWordChoice::EstimateWidth("ill", 50), QuestionWordChoice::EstimateWidth("mom", 50));
}

}  // namespace
