/*
 * Binds a stage's fields and methods to names for authored content, checks authored stages and
 * runs a stage during play. Setup comes first: it keeps the level, empties the answer row and then
 * runs the authored setup list. The answers go out later, when OnShowButtonsChoice or
 * OnResultButtonsChoice raises its channel with the shared array. OnReplay goes through Setup
 * again with the level kept there.
 */
#include "game/Game/Levels/StageComponent.h"

#include "engine/reflect/Registry.h"
#include "game/Buttons_Answer/ButtonAnswer.h"
#include "game/Game/Levels/LevelComponent.h"
#include "game/Game/Levels/StageRules.h"

void StageComponent::Register(engine::Registry& r) {
  r.Add<StageComponent, ZK_Auto_Inject_Components::AutoInjectComponents>("StageComponent")
      .Field("_buttonAnswerDatas", &StageComponent::_buttonAnswerDatas)
      .Field("_onShowButtonsChoiceEvent", &StageComponent::_onShowButtonsChoiceEvent)
      .Field("_onResultAnswerEvent", &StageComponent::_onResultAnswerEvent)
      .Field("_onSetupEvent", &StageComponent::_onSetupEvent)
      .Field("_onSecondChanceEvent", &StageComponent::_onSecondChanceEvent)
      .Method("Setup", &StageComponent::Setup)
      .Method("OnShowButtonsChoice", &StageComponent::OnShowButtonsChoice)
      .Method("OnResultButtonsChoice", &StageComponent::OnResultButtonsChoice)
      .Method("OnReplay", &StageComponent::OnReplay)
      .Method("SecondChance", &StageComponent::SecondChance)
      .Check(&StageComponent::CheckAuthored);
}

namespace {

// The answers a stage played in the scene carries on its things (each a ButtonAnswer
// somewhere under the stage): true for each right one.
void SceneAnswers(const engine::Transform* at, std::vector<bool>& right) {
  // An object's own buttons come before its children's, depth first, so an index in the check's
  // message is a position in this walk.
  for (const ButtonAnswer* b : at->gameObject()->GetComponents<ButtonAnswer>())
    right.push_back(b->_buttonChoiceData.IsCorrectAnswer);
  for (const engine::Transform* child : at->children()) SceneAnswers(child, right);
}

}  // namespace

void StageComponent::CheckAuthored(const StageComponent& stage, engine::CheckContext& ctx) {
  const auto& answers = *stage._buttonAnswerDatas;
  // An empty list is not yet an error: the answers may stand on objects under the stage, and only
  // when none are found there is the stage reported.
  if (answers.empty()) {
    std::vector<bool> inScene;
    SceneAnswers(stage.gameObject()->transform(), inScene);
    if (inScene.empty()) {
      ctx.Error("_buttonAnswerDatas", "no answers: the stage cannot be won");
      return;
    }
    StageRules::CheckExactlyOneRight(ctx, "", inScene, "scene answer");
    return;
  }
  std::vector<bool> right;
  for (const auto& a : answers) right.push_back(a.IsCorrectAnswer);
  StageRules::CheckExactlyOneRight(ctx, "_buttonAnswerDatas", right);
  // Only listed answers reach this rule, since the scene branch has returned. The channel's
  // address is what pairs the stage with its answer rows.
  StageRules::NoteStageAnswers(ctx, stage._onShowButtonsChoiceEvent.Get(), answers.size(), "_buttonAnswerDatas");
}

void StageComponent::Setup(LevelComponent* levelComponent) {
  // Kept before anything is raised or invoked, so callbacks that lead to OnReplay already find
  // this level.
  _levelComponent = engine::Ref<LevelComponent>(levelComponent);
  // A clean row at every start: no answer of the stage before (or of this one, replayed)
  // stays up until this stage's answers come.
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Raise(engine::Payload::Share(_noButtonAnswerDatas));
  // Runs after the row is emptied; the other way round, a setup callback that shows the answers at
  // once would have them wiped.
  _onSetupEvent.Invoke();
}

void StageComponent::OnShowButtonsChoice() {
  if (_onShowButtonsChoiceEvent) _onShowButtonsChoiceEvent->Raise(engine::Payload::Share(_buttonAnswerDatas));
}

void StageComponent::OnResultButtonsChoice() {
  if (_onResultAnswerEvent) _onResultAnswerEvent->Raise(engine::Payload::Share(_buttonAnswerDatas));
}

// Relies on an earlier Setup, which stored the level.
void StageComponent::OnReplay() { Setup(_levelComponent.Get()); }

void StageComponent::SecondChance() { _onSecondChanceEvent.Invoke(); }
