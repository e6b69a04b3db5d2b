// The shipped game scene reloaded in the middle of a stage: the answer row keeps two
// subscriptions while hidden, so the rows of earlier loads must never hear a raise.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Buttons_Answer/ButtonsAnswerContainer.h"
#include "game/Events/GameEventSO.h"
#include "game/Startup.h"

namespace {

using ZK_GameEvent::GameEventSO;

class AnswerRowReloadTest : public ::testing::Test {
 public:
  void SetUp() override {
    world = app::MakeWorld(RS_CONTENT_DIR, app::Project{}, 1, std::make_unique<engine::VirtualClock>());
    Load();
    game::RunStartupHooks(*world);
    world->Step();
  }
  void Load() {
    const bool loaded = world->LoadSceneNow("Scenes/Game.json");
    std::string errors;
    for (const auto& e : world->Get<engine::ContentLoader>().lastErrors()) errors += e.ToString() + "\n";
    ASSERT_TRUE(loaded) << errors;
  }
  // The game scene starts its level as it arrives: on to the first stage's answers, and tap one.
  void PlayToATap() {
    world->AdvanceSeconds(2);
    for (auto* b : world->FindObjectsOfType<ButtonAnswer>())
      if (b->gameObject()->activeInHierarchy()) {
        b->_buttonClicked->Press();
        return;
      }
    FAIL() << "no answer shown";
  }
  GameEventSO* Channel(const std::string& name) { return world->LoadAsset<GameEventSO>("Events/" + name + ".json"); }
  void RaiseEveryRowChannel() {
    for (const char* name : {"ResultAnswer", "AnswerClicked", "ShowButtonsChoice", "HintButtonChoice", "ReplayLevel"})
      Channel(name)->Raise();
  }
  // Every listed, unmarked record belongs to a live subscriber.
  void ExpectNoDeadSubscriber() {
    for (const char* name : {"ResultAnswer", "AnswerClicked", "ShowButtonsChoice", "HintButtonChoice", "ReplayLevel",
                             "SecondChanceClicked"})
      for (const auto& record : Channel(name)->listGameEvent())
        EXPECT_TRUE(record->isRemovelistener || !record->OwnerGone()) << name << ": " << record->listener;
  }

  std::unique_ptr<engine::World> world;
};

TEST_F(AnswerRowReloadTest, RowsOfEarlierLoadsNeverHearARaise) {
  struct Case {
    const char* name;
    std::function<void(AnswerRowReloadTest&)> run;
  };
  const std::vector<Case> cases = {
      {"reload, then raise",
       [](AnswerRowReloadTest& t) {
         t.Load();
         t.RaiseEveryRowChannel();
       }},
      {"reload at the end of a frame, then raise",
       [](AnswerRowReloadTest& t) {
         t.world->LoadScene("Scenes/Game.json");
         t.world->Step();
         t.world->Step();
         t.RaiseEveryRowChannel();
       }},
      {"reload from inside a raise",
       [](AnswerRowReloadTest& t) {
         auto reload =
             std::make_shared<ZK_GameEvent::GameEventData>("reload", [&t](const engine::Payload&) { t.Load(); });
         GameEventSO* result = t.Channel("ResultAnswer");
         // Listed first: the rest of the pass reaches the records of the row it destroyed.
         result->OnEnable();
         result->Subscribe(reload);
         t.Load();
         reload->isRemovelistener = false;
         t.PlayToATap();
         result->Raise();
         reload->isRemovelistener = true;
         t.RaiseEveryRowChannel();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayToATap();
    c.run(*this);
    ExpectNoDeadSubscriber();
    // The new row still plays.
    world->AdvanceSeconds(1);
  }
  EXPECT_EQ(world->FindObjectsOfType<ButtonsAnswerContainer>(true).size(), 1u);
}

}  // namespace
